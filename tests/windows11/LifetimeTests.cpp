// The Explorer command's objects and the module's lifetime, its interfaces, and the
// enumerator's IEnum contract.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Guids.h"
#include "support/DefinitionFixture.h"
#include "shellhost/ExplorerCommandHost.h"
#include "shellhost/ShellItems.h"
#include "support/CaseBuilder.h"
#include "support/Server.h"

namespace
{
// Checks how long the Explorer command's objects keep the server module loaded, how its enumerator
// moves and which interfaces its commands answer. The fixture writes a menu of two entries with a
// separator between them and hands out enumerators over the resulting popup, whose items the cases
// compare by title. CanUnloadNow must give S_OK before and after each case, so whatever a case
// takes from the server has to be released by the end of its body. Commands, sub-commands,
// enumerators and clones are counted separately, and any one of them is enough to hold the module.
std::wstring TitleOf(IExplorerCommand* command)
{
    LPWSTR title = nullptr;
    // A failed GetTitle reads as a dash, the text kPopup has where a separator stands.
    if (FAILED(command->GetTitle(nullptr, &title)))
        return L"-";
    std::wstring text = title;
    ::CoTaskMemFree(title);
    return text;
}

// Reads just the first count slots, which must hold commands; a batch passes its fetched count, so
// empty slots are not touched.
std::vector<std::wstring> Titles(IExplorerCommand* const* commands, ULONG count)
{
    std::vector<std::wstring> titles;
    for (ULONG i = 0; i < count; ++i)
        titles.push_back(TitleOf(commands[i]));
    return titles;
}

// The object behind one of its faces, as IUnknown answers for it.
IUnknown* IdentityOf(IUnknown* face)
{
    ComPtr<IUnknown> identity;
    EXPECT_EQ(S_OK, face->QueryInterface(IID_IUnknown, identity.PutVoid()));
    // The reference is released on return, so the pointer is good for comparing only, while the
    // caller still holds the object.
    return identity.Get();
}

// Up to four sub-commands fetched in one Next, released when the batch goes.
struct Batch
{
    // Room for four, so Next must not be asked for more. The slots start out null, which lets the
    // destructor tell the filled ones and lets a case see that a slot was not written.
    IExplorerCommand* commands[4] = {};
    ULONG fetched = 0;
    HRESULT result = E_FAIL;

    ~Batch()
    {
        for (IExplorerCommand* command : commands)
        {
            if (command)
                command->Release();
        }
    }
    // The leading :: is needed because the member's name hides the free function.
    std::vector<std::wstring> Titles() const { return ::Titles(commands, fetched); }
};

class ExplorerCommandLifetime : public DefinitionTest
{
protected:
    // Every case starts and must end with nothing of the server held.
    void SetUp() override
    {
        // Fatal, so that a case does not run on top of objects an earlier one left behind.
        ASSERT_EQ(S_OK, Server().CanUnloadNow());
        WriteRoaming(MenuFile(MenuItem("One") + "  <separator/>\n" + MenuItem("Two")));
        items_ = ShellItemSelection({File(L"a.txt")});
        ASSERT_TRUE(items_);
    }
    // Runs after the case's locals are gone but while items_ is still held, so the selection must
    // not count as one of the server's objects.
    void TearDown() override { EXPECT_EQ(S_OK, Server().CanUnloadNow()); }

    // An enumerator over the popup One, -, Two, -, Menu Editor..., About...
    ComPtr<IEnumExplorerCommand> Enumerator()
    {
        // The root is released on return, so the enumerator has to live on without it.
        const ComPtr<IExplorerCommand> root = NewExplorerCommand();
        EXPCMDSTATE state = 0;
        // The state has to be read first, since EnumSubCommands refuses a root without a menu.
        EXPECT_EQ(S_OK, root->GetState(items_.Get(), TRUE, &state));
        ComPtr<IEnumExplorerCommand> enumerator;
        EXPECT_EQ(S_OK, root->EnumSubCommands(enumerator.Put()));
        return enumerator;
    }

    Batch Next(IEnumExplorerCommand* enumerator, ULONG count)
    {
        Batch batch;
        batch.result = enumerator->Next(count, batch.commands, &batch.fetched);
        return batch;
    }

    ComPtr<IShellItemArray> items_;
};

// The first dash is the definition's separator; the second one sets off the two fixed items. The
// cases below count positions in this list from 0.
const std::vector<std::wstring> kPopup = {L"One", L"-", L"Two", L"-", L"Menu Editor...", L"About..."};

TEST_F(ExplorerCommandLifetime, EachCommandAndEnumeratorHoldsTheModuleUntilItsLastRelease)
{
    ComPtr<IExplorerCommand> root = NewExplorerCommand();
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow());
    EXPCMDSTATE state = 0;
    ASSERT_EQ(S_OK, root->GetState(items_.Get(), TRUE, &state));
    ComPtr<IEnumExplorerCommand> enumerator;
    ASSERT_EQ(S_OK, root->EnumSubCommands(enumerator.Put()));
    ComPtr<IExplorerCommand> subCommand;
    // For a single item the count may be left out.
    ASSERT_EQ(S_OK, enumerator->Next(1, subCommand.Put(), nullptr));

    // Released from the root down, so that each object in turn is seen to hold the module without
    // those it came from.
    root.Reset();
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow()) << "the enumerator and the sub-command live";
    enumerator.Reset();
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow()) << "the sub-command lives";
    // The title must still be readable with the root and the enumerator gone.
    EXPECT_EQ(L"One", TitleOf(subCommand.Get()));
    subCommand.Reset();
    EXPECT_EQ(S_OK, Server().CanUnloadNow());

    // An enumerator alone, and its clone alone.
    enumerator = Enumerator();
    ComPtr<IEnumExplorerCommand> clone;
    ASSERT_EQ(S_OK, enumerator->Clone(clone.Put()));
    enumerator.Reset();
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow()) << "the clone lives";
    // TearDown then checks that the clone's release was the last.
    clone.Reset();
}

TEST_F(ExplorerCommandLifetime, NextHandsOutWhatRemainsAndSaysWhenThatIsLess)
{
    const ComPtr<IEnumExplorerCommand> enumerator = Enumerator();
    Batch first = Next(enumerator.Get(), 4);
    EXPECT_EQ(S_OK, first.result);
    EXPECT_EQ(std::vector<std::wstring>(kPopup.begin(), kPopup.begin() + 4), first.Titles());

    Batch rest = Next(enumerator.Get(), 4);
    // Two of the six items remain, so asking for four yields those two and S_FALSE.
    EXPECT_EQ(S_FALSE, rest.result);
    EXPECT_EQ(std::vector<std::wstring>(kPopup.begin() + 4, kPopup.end()), rest.Titles());
    EXPECT_EQ(nullptr, rest.commands[2]) << "a slot past the end is left alone";

    Batch none = Next(enumerator.Get(), 1);
    EXPECT_EQ(S_FALSE, none.result);
    EXPECT_EQ(0u, none.fetched);

    // Without a count, only one item may be asked for.
    IExplorerCommand* commands[2] = {};
    // The enumerator is at its end by now, so E_POINTER rather than S_FALSE shows that the
    // arguments are looked at first.
    EXPECT_EQ(E_POINTER, enumerator->Next(2, commands, nullptr));
    EXPECT_EQ(E_POINTER, enumerator->Next(1, nullptr, nullptr));
}

TEST_F(ExplorerCommandLifetime, SkipResetAndCloneMoveThroughTheSameItems)
{
    const ComPtr<IEnumExplorerCommand> enumerator = Enumerator();
    // Passes One and the first dash; the Next after it takes Two and leaves the position at 3.
    EXPECT_EQ(S_OK, enumerator->Skip(2));
    EXPECT_EQ(std::vector<std::wstring>{L"Two"}, Next(enumerator.Get(), 1).Titles());

    // A clone starts where its original stands, and each goes on alone.
    ComPtr<IEnumExplorerCommand> clone;
    ASSERT_EQ(S_OK, enumerator->Clone(clone.Put()));
    // The clone takes positions 3 and 4 and stands at 5, while the original still has 3 to give.
    EXPECT_EQ(std::vector<std::wstring>(kPopup.begin() + 3, kPopup.begin() + 5), Next(clone.Get(), 2).Titles());
    EXPECT_EQ(std::vector<std::wstring>{L"-"}, Next(enumerator.Get(), 1).Titles());

    // Too long a skip still moves to the end, as the empty Next after it shows.
    EXPECT_EQ(S_FALSE, enumerator->Skip(10)) << "past the end";
    EXPECT_EQ(0u, Next(enumerator.Get(), 1).fetched);
    EXPECT_EQ(S_OK, enumerator->Reset());
    std::vector<std::wstring> again;
    for (const ComPtr<IExplorerCommand>& command : EnumeratedCommands(enumerator.Get()))
        again.push_back(TitleOf(command.Get()));
    EXPECT_EQ(kPopup, again);
    // The original's Skip and Reset did not move the clone: at position 5 it has About... alone
    // left, though four are asked for.
    EXPECT_EQ(std::vector<std::wstring>{L"About..."}, Next(clone.Get(), 4).Titles());

    // Skipping to the end, exactly what remains or nothing, succeeds; past it does not.
    // Either way the next Next has nothing left.
    struct SkipCase : CaseBuilder<SkipCase>
    {
        SkipCase& Before(ULONG value) { return Set(&SkipCase::before, value); }
        SkipCase& Skip(ULONG value) { return Set(&SkipCase::skip, value); }
        SkipCase& Result(HRESULT value) { return Set(&SkipCase::result, value); }

        ULONG before = 0;
        ULONG skip = 0;
        HRESULT result = S_OK;
    };
    const ULONG count = static_cast<ULONG>(kPopup.size());
    // With six items, Skip(5) after 2 asks for one more than the four that remain, and so gives
    // S_FALSE.
    const SkipCase cases[] = {
        SkipCase().Before(0).Skip(count).Result(S_OK),
        SkipCase().Before(count).Skip(0).Result(S_OK),
        SkipCase().Before(count - 1).Skip(1).Result(S_OK),
        SkipCase().Before(2).Skip(count - 1).Result(S_FALSE),
    };
    for (const SkipCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "Skip(" << c.skip << ") after " << c.before);
        const ComPtr<IEnumExplorerCommand> skipping = Enumerator();
        // This first skip must succeed too, even where it goes right to the end.
        ASSERT_EQ(S_OK, skipping->Skip(c.before));
        EXPECT_EQ(c.result, skipping->Skip(c.skip));
        const Batch rest = Next(skipping.Get(), 1);
        EXPECT_EQ(S_FALSE, rest.result);
        EXPECT_EQ(0u, rest.fetched);
    }
}

TEST_F(ExplorerCommandLifetime, InterfacesOfTheCommands)
{
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    ComPtr<IObjectWithSite> sited;
    ASSERT_EQ(S_OK, root->QueryInterface(IID_IObjectWithSite, sited.PutVoid()));
    // COM identifies an object by its IUnknown, so both interfaces must lead to the same pointer.
    EXPECT_EQ(IdentityOf(root.Get()), IdentityOf(sited.Get()));
    EXPECT_EQ(static_cast<IUnknown*>(root.Get()), IdentityOf(sited.Get()));
    // Neither the classic handler's interfaces nor the enumerator's.
    ComPtr<IUnknown> other;
    EXPECT_EQ(E_NOINTERFACE, root->QueryInterface(IID_IContextMenu, other.PutVoid()));
    EXPECT_EQ(E_NOINTERFACE, root->QueryInterface(IID_IShellExtInit, other.PutVoid()));
    EXPECT_EQ(E_NOINTERFACE, root->QueryInterface(IID_IEnumExplorerCommand, other.PutVoid()));
    EXPECT_FALSE(other);

    // Without a site there is none to give.
    void* site = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_FAIL, sited->GetSite(IID_IUnknown, &site));
    // The pointer was filled with a made-up value beforehand, so null here proves that a failed
    // GetSite clears it.
    EXPECT_EQ(nullptr, site);

    // Sub-commands come only from a menu that was read.
    ComPtr<IEnumExplorerCommand> enumerator;
    EXPECT_EQ(E_UNEXPECTED, root->EnumSubCommands(enumerator.Put()));
    EXPECT_FALSE(enumerator);

    // The classic class answers no Explorer command.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, Server().GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid()));
    // Filled with a made-up value again, to see that the refused CreateInstance sets it to null.
    void* command = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IExplorerCommand, &command));
    EXPECT_EQ(nullptr, command);
}
}
