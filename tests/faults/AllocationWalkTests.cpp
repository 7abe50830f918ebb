// Every allocation of the handler's and the registration's code failed in turn: the
// server's code is linked into this program, whose operator new fails the n-th
// allocation of a run. Each run must end in E_OUTOFMEMORY or the documented
// fallback, with nothing left behind.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FailingAllocator.h"
#include "Guids.h"
#include "Module.h"
#include "ObjectMap.h"
#include "ServerRegistration.h"
#include "registration/RegistryProbe.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "shellhost/HandleCount.h"
#include "shellhost/TempFolder.h"
#include "support/EnvironmentOverride.h"
#include "support/MessageBoxWatcher.h"
#include "support/Sandbox.h"
#include "support/StandIn.h"
#include "win/ComBoundary.h"

namespace
{
constexpr UINT kFirstId = 100;
constexpr UINT kLastId = 0x7FFF;
constexpr wchar_t kUserClasses[] = L"Software\\Classes";
// No path has more allocation points than this; reaching it means the walk never ends.
constexpr unsigned long kMostPoints = 20000;

// The references others hold on a local object.
ULONG OtherReferences(IUnknown* object)
{
    object->AddRef();
    return object->Release() - 1;
}

bool IsOneOf(HRESULT result, std::initializer_list<HRESULT> allowed)
{
    for (HRESULT each : allowed)
        if (result == each)
            return true;
    return false;
}

std::string Hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// What one right-click left: the results of each call and the popup as the shell reads it.
struct RightClickRun
{
    HRESULT classObject = E_FAIL;
    HRESULT instance = E_FAIL;
    HRESULT initialize = E_FAIL;
    HRESULT query = E_FAIL;
    std::vector<MenuEntry> popup;
    // Per command offset, both help-line forms.
    std::vector<HRESULT> wideHelp;
    std::vector<HRESULT> narrowHelp;
    // Per popup item, the help line its offset gives, read after the run.
    std::vector<HelpLine> itemHelp;
    HRESULT refusedPick = S_FALSE;
    HRESULT separatorPick = S_FALSE;
};

class AllocationWalk : public ::testing::Test
{
protected:
    AllocationWalk()
        : standIn_(sandbox_), lists_(sandbox_.Folder().AddFolder(L"Lists")), listFolder_(L"TMP", lists_.c_str())
    {
        const std::wstring tooLong(33000, L'a');
        Sandbox::WriteDefinition(
            sandbox_.RoamingDefinition(),
            MenuFile(
                MenuItem(
                    ItemNamed(L"Tidy").Target(L"C:\\Scripts\\tidy.lvs").Arguments(L"--level 2").Help(L"Help of Tidy")) +
                Separator() +
                MenuItem(ItemNamed(L"Archive").Target(L"C:\\Scripts\\archive.lvs").Help(L"Help of Archive")) +
                MenuItem(ItemNamed(L"Too long")
                             .Target(L"C:\\Scripts\\long.lvs")
                             .Arguments(tooLong)
                             .Help(L"Help of Too long"))));
        paths_ = {sandbox_.Folder().AddFile(L"photo.jpg"), sandbox_.Folder().AddFile(L"notes.txt")};
        selection_ = DropListSelection(paths_);
    }

    ~AllocationWalk() override { ReleaseCachedClassObjects(); }

    // Offsets of the full popup, taken from a run where nothing fails.
    void SetUp() override
    {
        reference_ = RightClick(0);
        ASSERT_GE(reference_.popup.size(), 7u);
        for (const MenuEntry& item : reference_.popup)
        {
            if (!item.IsSeparator())
            {
                ASSERT_EQ(kFirstId + item.position, item.id);
            }
        }
        refusedOffset_ = OffsetOf(reference_, L"Too long");
        ASSERT_NE(~0u, refusedOffset_);
    }

    static UINT OffsetOf(const RightClickRun& run, const wchar_t* text)
    {
        for (const MenuEntry& item : run.popup)
            if (item.text == text)
                return item.position;
        return ~0u;
    }

    // Plays one right-click: the class object, the handler, Initialize, the popup,
    // both help lines of every offset and beyond, a refused pick and a pick of a
    // separator's offset. Only the calls into the server are counted.
    RightClickRun RightClick(unsigned long failAt)
    {
        RightClickRun run;
        OperatorNewCounter().Arm(failAt);
        ComPtr<IClassFactory> factory;
        ComPtr<IShellExtInit> init;
        ComPtr<IContextMenu> handler;
        {
            CountingWindow counting;
            run.classObject = GetClassObjectFromMap(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid());
            if (SUCCEEDED(run.classObject))
                run.instance = factory->CreateInstance(nullptr, IID_IShellExtInit, init.PutVoid());
            factory.Reset();
            if (SUCCEEDED(run.instance))
                run.initialize = init->Initialize(nullptr, selection_.Get(), nullptr);
            if (SUCCEEDED(run.initialize))
                init->QueryInterface(IID_IContextMenu, handler.PutVoid());
        }
        if (!handler)
            return run;

        MenuHandle menu = ExplorerMenu();
        {
            CountingWindow counting;
            run.query = handler->QueryContextMenu(menu.Get(), 1, kFirstId, kLastId, CMF_NORMAL);
        }
        const std::vector<MenuEntry> shellItems = ReadMenu(menu.Get());
        if (shellItems.size() > 1 && shellItems[1].submenu)
            run.popup = ReadMenu(shellItems[1].submenu);

        const UINT offsets = static_cast<UINT>(reference_.popup.size() + 2);
        for (UINT offset = 0; offset < offsets; ++offset)
        {
            wchar_t wide[256] = {};
            CHAR narrow[256] = {};
            HRESULT wideResult;
            HRESULT narrowResult;
            {
                CountingWindow counting;
                wideResult =
                    handler->GetCommandString(offset, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 256);
                narrowResult = handler->GetCommandString(offset, GCS_HELPTEXTA, nullptr, narrow, 256);
            }
            run.wideHelp.push_back(wideResult);
            run.narrowHelp.push_back(narrowResult);
        }

        // The refusal runs the whole request but its start: the command line is too long.
        const bool refusable = failAt == 0 || OffsetOf(run, L"Too long") == refusedOffset_;
        const UINT separatorOffset = SeparatorBeforeFixedEntries(run);
        {
            CountingWindow counting;
            if (refusable)
                run.refusedPick = InvokeAtOffset(handler.Get(), refusedOffset_, {nullptr, CMIC_MASK_FLAG_NO_UI});
            if (separatorOffset != ~0u)
                run.separatorPick = InvokeAtOffset(handler.Get(), separatorOffset, {nullptr, CMIC_MASK_FLAG_NO_UI});
        }

        for (const MenuEntry& item : run.popup)
            run.itemHelp.push_back(ReadHelpLine(handler.Get(), item.position));
        return run;
    }

    static UINT SeparatorBeforeFixedEntries(const RightClickRun& run)
    {
        return run.popup.size() > 2 && run.popup[run.popup.size() - 3].IsSeparator()
                   ? static_cast<UINT>(run.popup.size() - 3)
                   : ~0u;
    }

    // The popup is the full one cut after some definition entries, with the separator
    // and the fixed entries after them. Every item's position is its command offset,
    // which gives its own record's help line.
    void ExpectPopupAgreesWithItsRecords(const RightClickRun& run)
    {
        const std::vector<MenuEntry>& full = reference_.popup;
        ASSERT_GE(run.popup.size(), 2u) << "the fixed entries are missing";
        const size_t fixedStart = run.popup.size() - 2;
        EXPECT_EQ(full[full.size() - 2].text, run.popup[fixedStart].text);
        EXPECT_EQ(full[full.size() - 1].text, run.popup[fixedStart + 1].text);
        const size_t entries = fixedStart == 0 ? 0 : fixedStart - 1;
        if (entries > 0)
        {
            EXPECT_TRUE(run.popup[entries].IsSeparator());
        }
        ASSERT_LE(entries, full.size() - 3);
        for (size_t position = 0; position < run.popup.size(); ++position)
        {
            const MenuEntry& item = run.popup[position];
            SCOPED_TRACE(item.text);
            if (!item.IsSeparator())
            {
                EXPECT_EQ(kFirstId + position, item.id);
            }
            // The fixed entries' help lines are the reference's last two.
            const size_t same = position < entries ? position : full.size() - (run.popup.size() - position);
            EXPECT_EQ(full[same].text, item.text);
            EXPECT_EQ(reference_.itemHelp[same].written, run.itemHelp[position].written);
            EXPECT_EQ(reference_.itemHelp[same].text, run.itemHelp[position].text);
        }
    }

    // Walks n = 1, 2, ... until a right-click no longer reaches its n-th allocation;
    // returns how many points the path has.
    unsigned long WalkRightClicks()
    {
        // Wine makes a few handles of its own on the first failing run; from then on
        // every run must end with exactly as many.
        long long handles = -1;
        long long gdiObjects = -1;
        unsigned long failAt = 1;
        for (; failAt < kMostPoints; ++failAt)
        {
            SCOPED_TRACE("failing allocation " + std::to_string(failAt));
            const RightClickRun run = RightClick(failAt);
            if (failAt == 1)
            {
                handles = ListedHandles();
                gdiObjects = ProbedGdiObjects();
            }
            if (!OperatorNewCounter().Failed())
                break;
            EXPECT_TRUE(IsOneOf(run.classObject, {S_OK, E_OUTOFMEMORY})) << Hex(run.classObject);
            if (run.classObject == S_OK)
            {
                EXPECT_TRUE(IsOneOf(run.instance, {S_OK, E_OUTOFMEMORY})) << Hex(run.instance);
            }
            if (run.instance == S_OK)
            {
                EXPECT_TRUE(IsOneOf(run.initialize, {S_OK, E_OUTOFMEMORY})) << Hex(run.initialize);
            }
            if (run.initialize == S_OK)
            {
                // The popup entry and its separator count beside the popup's own ids.
                EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, 0, run.popup.size() + 2), run.query) << Hex(run.query);
                ExpectPopupAgreesWithItsRecords(run);
                for (size_t offset = 0; offset < run.wideHelp.size(); ++offset)
                {
                    EXPECT_TRUE(IsOneOf(run.wideHelp[offset], {S_OK, E_OUTOFMEMORY})) << offset;
                    EXPECT_TRUE(IsOneOf(run.narrowHelp[offset], {S_OK, E_OUTOFMEMORY})) << offset;
                }
                EXPECT_TRUE(IsOneOf(run.refusedPick, {S_OK, S_FALSE, E_OUTOFMEMORY})) << Hex(run.refusedPick);
                EXPECT_TRUE(IsOneOf(run.separatorPick, {E_INVALIDARG, S_FALSE, E_OUTOFMEMORY}))
                    << Hex(run.separatorPick);
            }
            ReleaseCachedClassObjects();
            EXPECT_EQ(0, Module().GetLockCount());
            EXPECT_EQ(0u, OtherReferences(selection_.Get()));
            EXPECT_EQ((std::vector<std::wstring>{}), FolderContents(lists_));
            EXPECT_EQ(handles, ListedHandles());
            EXPECT_EQ(gdiObjects, ProbedGdiObjects());
            if (HasFailure())
                break;
        }
        EXPECT_LT(failAt, kMostPoints);
        return failAt - 1;
    }

    Sandbox sandbox_;
    StandInApplication standIn_;
    std::wstring lists_;
    EnvironmentOverride listFolder_;
    std::vector<std::wstring> paths_;
    ComPtr<IDataObject> selection_;
    RightClickRun reference_;
    UINT refusedOffset_ = ~0u;
};

TEST_F(AllocationWalk, RightClickSurvivesEveryFailedAllocation)
{
    const unsigned long points = WalkRightClicks();
    std::fflush(stdout);
    std::printf("allocation points of a right-click with help lines and a refused pick: %lu\n", points);
    EXPECT_GT(points, 0u);
}

TEST_F(AllocationWalk, PickThatStartsTheApplicationSurvivesEveryFailedAllocation)
{
    const UINT offset = OffsetOf(reference_, L"Tidy");
    ASSERT_NE(~0u, offset);
    long long handles = -1;
    unsigned long failAt = 1;
    for (; failAt < kMostPoints; ++failAt)
    {
        SCOPED_TRACE("failing allocation " + std::to_string(failAt));
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(S_OK, GetClassObjectFromMap(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid()));
        ComPtr<IShellExtInit> init;
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IShellExtInit, init.PutVoid()));
        factory.Reset();
        ASSERT_EQ(S_OK, init->Initialize(nullptr, selection_.Get(), nullptr));
        ComPtr<IContextMenu> handler;
        ASSERT_EQ(S_OK, init->QueryInterface(IID_IContextMenu, handler.PutVoid()));
        init.Reset();
        MenuHandle menu = ExplorerMenu();
        ASSERT_TRUE(SUCCEEDED(handler->QueryContextMenu(menu.Get(), 1, kFirstId, kLastId, CMF_NORMAL)));

        MessageBoxWatcher watcher;
        OperatorNewCounter().Arm(failAt);
        HRESULT picked;
        {
            CountingWindow counting;
            picked = InvokeAtOffset(handler.Get(), offset);
        }
        const bool failed = OperatorNewCounter().Failed();
        EXPECT_TRUE(watcher.Stop().empty()) << "a box opened";
        handler.Reset();
        ReleaseCachedClassObjects();
        if (!failed)
        {
            EXPECT_EQ(S_OK, picked);
            break;
        }
        EXPECT_EQ(E_OUTOFMEMORY, picked) << Hex(picked);
        EXPECT_EQ((std::vector<std::wstring>{}), FolderContents(lists_)) << "a list that was never handed over is left";
        EXPECT_EQ(0, Module().GetLockCount());
        if (failAt == 1)
            handles = ListedHandles();
        EXPECT_EQ(handles, ListedHandles());
        if (HasFailure())
            break;
    }
    std::printf("allocation points of a pick that starts the application: %lu\n", failAt - 1);
    // Only the run that failed nothing started the application, and it got the whole list.
    const std::vector<StandInRequest> requests = standIn_.WaitForRequests(1);
    EXPECT_EQ(1u, standIn_.SettledRequests().size());
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(FileListBytes(paths_.data(), paths_.size()), requests[0].fileList);
}

TEST_F(AllocationWalk, PerUserRegistrationCompletesOrIsTakenBack)
{
    // The scripts keep the user's AppID and CLSID keys, so the state to come back to
    // is the one a complete registration and removal leave.
    ASSERT_EQ(S_OK, InstallServer(true, L"user"));
    const std::vector<std::wstring> registered = Snapshot(HKEY_CURRENT_USER, kUserClasses);
    ASSERT_EQ(S_OK, InstallServer(false, L"user"));
    const std::vector<std::wstring> before = Snapshot(HKEY_CURRENT_USER, kUserClasses);
    ASSERT_NE(before, registered);

    unsigned long failAt = 1;
    for (; failAt < kMostPoints; ++failAt)
    {
        SCOPED_TRACE("failing allocation " + std::to_string(failAt));
        OperatorNewCounter().Arm(failAt);
        HRESULT installed;
        std::vector<std::wstring> afterInstall;
        {
            CountingWindow counting;
            installed = GuardedCall([] { return InstallServer(true, L"user"); });
        }
        afterInstall = Snapshot(HKEY_CURRENT_USER, kUserClasses);
        HRESULT removed;
        {
            CountingWindow counting;
            removed = GuardedCall([] { return InstallServer(false, L"user"); });
        }
        const std::vector<std::wstring> afterRemoval = Snapshot(HKEY_CURRENT_USER, kUserClasses);
        if (!OperatorNewCounter().Failed())
        {
            EXPECT_EQ(S_OK, installed);
            EXPECT_EQ(S_OK, removed);
            break;
        }
        EXPECT_TRUE(IsOneOf(installed, {S_OK, E_OUTOFMEMORY})) << Hex(installed);
        EXPECT_EQ(installed == S_OK ? registered : before, afterInstall);
        EXPECT_TRUE(IsOneOf(removed, {S_OK, E_OUTOFMEMORY})) << Hex(removed);
        if (removed == S_OK)
        {
            EXPECT_EQ(before, afterRemoval);
        }
        // A removal cut short can be run again and then removes everything.
        EXPECT_EQ(S_OK, InstallServer(false, L"user"));
        EXPECT_EQ(before, Snapshot(HKEY_CURRENT_USER, kUserClasses));
        if (HasFailure())
            break;
    }
    EXPECT_LT(failAt, kMostPoints);
    std::printf("allocation points of a per-user registration and its removal: %lu\n", failAt - 1);
}
}
