// When the Windows 11 entry is shown: hidden exactly where the classic popup is
// empty, asked again from a thread that may wait where reading could wait on the
// network, and the definition file read once per right-click.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "definitions/DefinitionFixture.h"
#include "definitions/FakeDom.h"
#include "shellhost/DataObjects.h"
#include "shellhost/ExplorerCommandHost.h"
#include "shellhost/ShellItems.h"
#include "support/Server.h"
#include "support/Thread.h"

namespace
{
// Checks the state GetState reports for a root command and the items listed behind it, against
// definition files and selections made for the test. StateOf asks a fresh root for its state
// alone, while RightClickModern plays a whole click, whose SubCommandTexts must equal the Shape of
// the classic menu for the same items. Definition copies, folder redirections and DOM fakes have
// to be in place before a root is asked.
const std::string kEntries = MenuFile(MenuItem("Resize") + "  <separator/>\n" + MenuItem("Archive"));

// A root that could not be made counts as E_FAIL, so it fails the expectation instead of crashing.
// The state starts at 0, which is also ECS_ENABLED, so an enabled answer means something only
// together with the checked result.
EXPCMDSTATE StateOf(IShellItemArray* items, BOOL okToBeSlow, HRESULT expected = S_OK)
{
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    EXPCMDSTATE state = 0;
    EXPECT_EQ(expected, root ? root->GetState(items, okToBeSlow, &state) : E_FAIL);
    return state;
}

class ModernMenuState : public DefinitionTest
{
};

TEST_F(ModernMenuState, HiddenExactlyWhereTheClassicPopupIsEmpty)
{
    struct Case
    {
        const char* description;
        DefinitionCopies copies;
        bool roamingFolderMissing;
        bool documentFails;
        bool hidden;
    };
    // In the last row the single entry is scoped to directories and the selection also holds a
    // file. The entry drops out but the command stays visible, unlike in the first three rows.
    const Case cases[] = {
        {"no per-user copy and no product key", {}, false, false, true},
        {"a roaming folder that cannot be named", {std::nullopt, kEntries, kEntries, true}, true, false, true},
        {"no document can be made", RoamingCopy(kEntries), false, true, true},
        {"the product key without an installed copy: fixed entries", {std::nullopt, std::nullopt, std::nullopt, true},
         false, false, false},
        {"a per-user copy without the product key", {std::nullopt, kEntries, std::nullopt, false}, false, false, false},
        {"no entry applies", RoamingCopy(MenuFile(MenuItem("Folders only", "<scope>Directories</scope>"))), false,
         false, false},
    };
    const std::vector<std::wstring> paths = {File(L"a.txt"), Folder(L"Docs")};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        // A new sandbox for each row, so that one row's copies do not reach the next. The copies
        // go in before the roaming folder is redirected: the second row must be hidden although
        // definitions were written.
        Sandbox world;
        c.copies.WriteInto(world);
        if (c.roamingFolderMissing)
            RedirectRoamingFolder(world.Folder() / L"does not exist");
        // Declared outside the if so that the fake lives until the end of the row and both the
        // classic and the modern click meet the failure.
        std::unique_ptr<FakeDomClass> failingDom;
        if (c.documentFails)
        {
            failingDom = std::make_unique<FakeDomClass>(Element(L"menu"));
            failingDom->createResult = E_OUTOFMEMORY;
        }

        const RightClick classic = Click(paths);
        const ModernRightClick modern = RightClickModern(NewExplorerCommand().Get(), ShellItemSelection(paths).Get());
        EXPECT_EQ(S_OK, modern.stateResult);
        EXPECT_EQ(c.hidden, modern.Hidden());
        EXPECT_EQ(c.hidden, classic.popupItems.empty());
        // Compared for hidden rows too, so a hidden command must not list items the classic popup
        // lacks.
        EXPECT_EQ(Shape(classic), SubCommandTexts(modern));
    }
}

TEST_F(ModernMenuState, HiddenOnAThreadOfTheMultithreadedApartment)
{
    WriteRoaming(kEntries);
    const std::wstring path = File(L"a.txt");
    EXPCMDSTATE state = 0;
    // Stays E_FAIL if the thread cannot enter its apartment or make its objects, so the check
    // after Join cannot pass by accident.
    HRESULT result = E_FAIL;
    Thread thread([&] {
        if (FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
            return;
        {
            // The inner block releases both interfaces before CoUninitialize ends the apartment
            // they belong to.
            const ComPtr<IShellItemArray> items = ShellItemSelection({path});
            const ComPtr<IExplorerCommand> root = NewExplorerCommand();
            if (items && root)
                result = root->GetState(items.Get(), TRUE, &state);
        }
        ::CoUninitialize();
    });
    // The lambda writes state and result by reference; they may be read only after the thread has
    // ended.
    thread.Join();
    EXPECT_EQ(S_OK, result);
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_HIDDEN), state);
    // The same world on this thread shows the entry.
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), StateOf(ShellItemSelection({path}).Get(), TRUE));
}

TEST_F(ModernMenuState, SelectionWithoutItemsIsHiddenOneWhoseItemsAreAllSkippedIsNot)
{
    WriteRoaming(kEntries);
    // No array and an array without items are both answered with S_OK and a hidden state, not with
    // an error.
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_HIDDEN), StateOf(nullptr, TRUE));
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_HIDDEN), StateOf(NamedItemSelection({}).Get(), TRUE));

    // A virtual item has no file-system path, a deleted file no attributes: both are
    // skipped, as the classic handler skips what it cannot read, and the menu is
    // shown for nothing selected.
    const ComPtr<IShellItemArray> skipped = NamedItemSelection({std::nullopt, sandbox.Folder() / L"gone.txt"});
    const ModernRightClick modern = RightClickModern(NewExplorerCommand().Get(), skipped.Get());
    EXPECT_FALSE(modern.Hidden());
    const std::vector<std::wstring> gone = {sandbox.Folder() / L"gone.txt"};
    // The drop list names the deleted file alone, because an item without a path cannot be put in
    // a list of paths.
    EXPECT_EQ(Shape(QueryMenu(NewHandler(DropListSelection(gone).Get()).Get())), SubCommandTexts(modern));
}

TEST_F(ModernMenuState, AskedAgainWhenReadingCouldWaitOnTheNetwork)
{
    const std::wstring share = L"\\\\fileserver\\users\\lorvane";
    struct Case
    {
        const char* description;
        std::function<void(Sandbox&)> prepare;
        std::vector<std::optional<std::wstring>> selection;
    };
    const Case cases[] = {
        {"a selected item on a share", [](Sandbox&) {}, {std::wstring(L"\\\\fileserver\\users\\a.txt")}},
        {"the roaming folder on a share", [&](Sandbox&) { RedirectRoamingFolder(share + L"\\AppData"); }, {}},
        {"the installation directory on a share",
         [&](Sandbox& world) { world.SetInstallLocation(share + L"\\Lorvane"); }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        Sandbox world;
        c.prepare(world);
        std::vector<std::optional<std::wstring>> selection = c.selection;
        // A local file joins each selection, so the rows that redirect a folder do not ask about
        // an empty one. In the first row it follows the share item, which must still decide the
        // answer.
        selection.push_back(File(L"a.txt"));
        // E_PENDING is the whole answer here; the returned state is ignored.
        StateOf(NamedItemSelection(selection).Get(), FALSE, E_PENDING);
    }

    // Nothing on a share: the first call answers, as the one that may wait does.
    WriteRoaming(kEntries);
    const ComPtr<IShellItemArray> local = ShellItemSelection({File(L"a.txt")});
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), StateOf(local.Get(), FALSE));
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), StateOf(local.Get(), TRUE));
}

TEST_F(ModernMenuState, DefinitionIsReadOncePerRightClick)
{
    SetInstalled();
    // The fake reads none of it, but the loader hands the DOM only a file it could open.
    WriteRoaming(kEntries);
    // One and Two differ from the Resize and Archive of the file on disk, so seeing them proves
    // that the items came from the fake.
    FakeDomClass fake(Element(L"menu", {Element(L"menuItem", {TextElement(L"name", L"One")}), Element(L"separator"),
                                        Element(L"menuItem", {TextElement(L"name", L"Two")})}));
    ASSERT_TRUE(fake.Registered());
    const ComPtr<IShellItemArray> items = ShellItemSelection({File(L"a.txt")});
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();

    const ModernRightClick first = RightClickModern(root.Get(), items.Get());
    EXPECT_EQ(PopupWith({L"One", L"-", L"Two"}), SubCommandTexts(first));
    // Comparing the whole vector checks the path and the count at once: asking for the state and
    // then for the items must load the file a single time.
    EXPECT_EQ(std::vector<std::wstring>{sandbox.RoamingDefinition()}, fake.loadedPaths);
    EXPECT_EQ(0, fake.liveObjects) << "DOM objects still held";

    // The next right-click on the same root reads the file afresh.
    const ModernRightClick second = RightClickModern(root.Get(), items.Get());
    EXPECT_EQ(SubCommandTexts(first), SubCommandTexts(second));
    // Two loads after two clicks: the second click neither reuses the first one's result nor loads
    // twice.
    EXPECT_EQ(2u, fake.loadedPaths.size());
}
}
