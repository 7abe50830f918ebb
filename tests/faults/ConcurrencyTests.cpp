// Many shell threads at once in one process, with the DLL loaded once: right-clicks
// with help lines and picks on eight apartments, class objects made and released
// beside them, and DllCanUnloadNow asked all the while.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Guids.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "shellhost/HandleCount.h"
#include "support/EnvironmentOverride.h"
#include "support/Sandbox.h"
#include "support/Server.h"
#include "support/StandIn.h"
#include "win/ComApartment.h"

namespace
{
// Plays right-clicks on several threads against one loaded server and compares each with a
// reference taken on a single thread. RightClickOnce turns a click into a ClickRecord, ShellThread
// sorts its records into same, refused by the system or different, and RunThreads starts the
// threads and joins them around a shared stop flag. A patched import entry counts refused menu
// inserts, which lets a system refusal be told from a wrong menu. The order matters: patch the
// import, take the reference, warm up, count handles, then run the measured round.
constexpr int kShellThreads = 8;
// One more server thread, the one that asks CanUnloadNow, is added to these wherever the server
// work is sized, and it takes the last slot.
constexpr int kClassObjectThreads = 2;
// LV_RIGHT_CLICKS sets the right-clicks of each shell thread; the suite runs this many.
constexpr int kDefaultRightClicks = 100;
constexpr UINT kFirstId = 100;

int RightClicksPerThread()
{
    // _wtoi gives 0 for text that is no number, so an unset variable, "abc", "0" and "-5" all lead
    // to the default of 100.
    const wchar_t* value = _wgetenv(L"LV_RIGHT_CLICKS");
    const int count = value ? _wtoi(value) : 0;
    return count > 0 ? count : kDefaultRightClicks;
}

// What one right-click showed: the popup, the help line of every offset and beyond,
// and the results of the picks that start nothing.
struct ClickRecord
{
    HRESULT query = E_FAIL;
    // InsertMenuItemW calls of the server that the system refused during QueryContextMenu.
    unsigned insertFailures = 0;
    // Filled together with ids, one element of each per popup item; a separator is stored as "-".
    std::vector<std::wstring> texts;
    std::vector<UINT> ids;
    std::vector<std::wstring> helpLines;
    // In the order separator, refused, about.
    std::vector<HRESULT> picks;

    // insertFailures is left out on purpose of the comparison: it can explain a difference but is
    // not one, so a click whose menu came out whole still counts as the same.
    bool SameAs(const ClickRecord& other) const
    {
        return query == other.query && texts == other.texts && ids == other.ids && helpLines == other.helpLines &&
               picks == other.picks;
    }
};

// Offsets picked on every round: the definition's separator, an entry whose command
// line is too long and "About...", both without a user interface.
struct Picks
{
    UINT separator;
    UINT refused;
    UINT about;
};

// Lives on the stack of RightClickOnce and is reached through the thread's TLS slot, so the count
// needs no lock.
struct MenuInsertFailures
{
    unsigned count = 0;
};

// The calling thread's MenuInsertFailures while it is in QueryContextMenu.
DWORD g_insertFailuresSlot = TLS_OUT_OF_INDEXES;
using InsertMenuItemFunction = BOOL(WINAPI*)(HMENU, UINT, BOOL, LPCMENUITEMINFOW);
// Set before the import is patched and not changed by the threads, which read it without a lock.
InsertMenuItemFunction g_systemInsertMenuItem = nullptr;
// Totals over all threads, hence the interlocked updates. They are printed at the end and no check
// depends on them.
volatile LONG g_refusedInserts = 0;
volatile LONG g_refusedWithInvalidMenu = 0;
volatile LONG g_lastRefusalError = 0;

// Stands in for InsertMenuItemW in the server and must behave like it to the caller: same result
// and, after a refusal, same last error. A thread whose slot is null adds to the totals alone.
BOOL WINAPI CountingInsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info)
{
    const BOOL inserted = g_systemInsertMenuItem(menu, item, byPosition, info);
    if (inserted)
        return inserted;
    // Read before anything else, because a successful TlsGetValue sets the last error to 0. It is
    // put back before returning.
    const DWORD error = ::GetLastError();
    if (auto* failures = static_cast<MenuInsertFailures*>(::TlsGetValue(g_insertFailuresSlot)))
        ++failures->count;
    ::InterlockedIncrement(&g_refusedInserts);
    ::InterlockedExchange(&g_lastRefusalError, static_cast<LONG>(error));
    // ERROR_INVALID_MENU_HANDLE is 1401, the error named in the printed summary.
    if (error == ERROR_INVALID_MENU_HANDLE)
        ::InterlockedIncrement(&g_refusedWithInvalidMenu);
    ::SetLastError(error);
    return inserted;
}

// Points the server's import of InsertMenuItemW at CountingInsertMenuItem, so that
// a menu item the system refused is seen where it happens.
bool CountRefusedMenuInserts(HMODULE server)
{
    // The slot must exist before the patch, since the replacement function looks it up on each
    // refusal.
    g_insertFailuresSlot = ::TlsAlloc();
    g_systemInsertMenuItem = reinterpret_cast<InsertMenuItemFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "InsertMenuItemW")));
    if (g_insertFailuresSlot == TLS_OUT_OF_INDEXES || !g_systemInsertMenuItem)
        return false;
    // A module handle is the address the image is mapped at, so the relative addresses in its
    // headers are added to it directly.
    auto* base = reinterpret_cast<BYTE*>(server);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The import table has no count; a descriptor whose Name is 0 ends it.
    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name; ++library)
    {
        // After loading, the FirstThunk table holds the resolved function addresses, ended by a
        // zero entry. The wanted import is therefore found by comparing addresses, not names.
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk); slot->u1.Function; ++slot)
        {
            if (slot->u1.Function != reinterpret_cast<ULONG_PTR>(g_systemInsertMenuItem))
                continue;
            DWORD protection = 0;
            // The table's page may be read-only, and writing to it then would crash. The old
            // protection is restored after the write; that second call needs an output variable
            // too, so it reuses the same one.
            if (!::VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE, &protection))
                return false;
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(&CountingInsertMenuItem);
            ::VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), protection, &protection);
            return true;
        }
    }
    // Reached when no import entry holds the function's address. Nothing is counted then, and the
    // test stops at its assertion.
    return false;
}

// Returns null when creation or Initialize fails. A failed QueryInterface also ends in null, as
// the pointer is then left empty, so callers need one test.
ComPtr<IContextMenu> NewThreadHandler(IDataObject* selection)
{
    ComPtr<IShellExtInit> init;
    if (FAILED(CreateFromServer(Server(), CLSID_LorvaneContextHandler, IID_IShellExtInit, init.PutVoid())) ||
        FAILED(init->Initialize(nullptr, selection, nullptr)))
        return nullptr;
    ComPtr<IContextMenu> menu;
    init->QueryInterface(IID_IContextMenu, menu.PutVoid());
    return menu;
}

ClickRecord RightClickOnce(IContextMenu* handler, const Picks& picks, size_t offsets)
{
    ClickRecord record;
    MenuHandle menu = ExplorerMenu();
    // The slot points at this local while QueryContextMenu runs and is cleared straight after; a
    // pointer left in it would outlive the variable.
    MenuInsertFailures failures;
    ::TlsSetValue(g_insertFailuresSlot, &failures);
    record.query = handler->QueryContextMenu(menu.Get(), 1, kFirstId, 0x7FFF, CMF_NORMAL);
    ::TlsSetValue(g_insertFailuresSlot, nullptr);
    record.insertFailures = failures.count;
    const std::vector<MenuEntry> shellItems = ReadMenu(menu.Get());
    // The handler is asked to insert at position 1, so its popup is looked for there. If the entry
    // is missing, texts and ids stay empty, which IsWinesRefusedInsert treats as a case of its
    // own.
    if (shellItems.size() > 1 && shellItems[1].submenu)
    {
        for (const MenuEntry& item : ReadMenu(shellItems[1].submenu))
        {
            record.texts.push_back(item.IsSeparator() ? L"-" : item.text);
            record.ids.push_back(item.id);
        }
    }
    // The count comes from the caller, not from the menu just read, so the records behind a popup
    // with lost items are still asked for in full.
    for (UINT offset = 0; offset < offsets; ++offset)
    {
        const HelpLine help = ReadHelpLine(handler, offset);
        record.helpLines.push_back(help.written ? help.text : L"(none)");
    }
    // The flag keeps the refused pick and the about pick from opening windows on the test's
    // threads.
    for (UINT offset : {picks.separator, picks.refused, picks.about})
        record.picks.push_back(InvokeAtOffset(handler, offset, {nullptr, CMIC_MASK_FLAG_NO_UI}));
    return record;
}

// Wine's InsertMenuItemW sometimes fails (error 1401, an invalid menu handle) while
// msxml loads a file on another thread. Such a menu lacks what Wine refused to insert:
// the popup entry, and then the handler stays out of the menu, or items of the popup.
// All it does show, and every record behind it, are the single-thread ones.
bool IsWinesRefusedInsert(const ClickRecord& record, const ClickRecord& reference)
{
    // A refusal can excuse missing menu items and nothing else: help lines and picks come from the
    // handler rather than the menu and must match in full. A menu with no fewer items than the
    // reference is not excused either.
    if (record.insertFailures == 0 || record.helpLines != reference.helpLines || record.picks != reference.picks ||
        record.texts.size() >= reference.texts.size())
        return false;
    // With the popup entry itself refused, the handler must report success with a count of 0,
    // meaning that it used no ids.
    if (record.texts.empty())
        return record.query == MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    // Checks that the record is the reference with items left out, in the same order. If the first
    // "-" is lost, Tidy matches, "-" is passed over and Archive matches next, still with its own
    // id. If Archive came before Tidy, the walk would end with items unmatched and the result
    // would be false.
    size_t next = 0;
    for (size_t i = 0; i < reference.texts.size() && next < record.texts.size(); ++i)
        if (reference.texts[i] == record.texts[next] && reference.ids[i] == record.ids[next])
            ++next;
    return next == record.texts.size();
}

struct ShellThreadWork
{
    // Both pointers borrow from the fixture and are read by all shell threads at once, so neither
    // target may change while they run.
    const std::vector<std::wstring>* paths;
    const ClickRecord* reference;
    Picks picks;
    UINT realPick;
    int rightClicks;
    // Results.
    int same = 0;
    // Rounds excused by IsWinesRefusedInsert, not single inserts: a click that lost two items adds
    // one.
    int winesRefusedInserts = 0;
    int different = 0;
    std::wstring firstDifference;
    HRESULT realPickResult = E_FAIL;
};

DWORD WINAPI ShellThread(void* parameter)
{
    auto& work = *static_cast<ShellThreadWork*>(parameter);
    // Declared before the selection and the handlers, so it is destroyed after them and the
    // apartment outlasts its COM objects.
    const ComApartment apartment(ComApartment::Kind::Ole);
    // The exit code is not looked at. The early return still shows, because realPickResult stays
    // E_FAIL and the thread's rounds are missing from the sum.
    if (FAILED(apartment.Result()))
        return 1;
    // Made once per thread, inside its own apartment, and used for all its rounds.
    const ComPtr<IDataObject> selection = DropListSelection(*work.paths);
    for (int round = 0; round < work.rightClicks; ++round)
    {
        const ComPtr<IContextMenu> handler = NewThreadHandler(selection.Get());
        if (!handler)
        {
            // A click without a handler counts as different, so the round is not lost from the
            // tally.
            ++work.different;
            continue;
        }
        const ClickRecord record = RightClickOnce(handler.Get(), work.picks, work.reference->helpLines.size());
        if (record.SameAs(*work.reference))
            ++work.same;
        else if (IsWinesRefusedInsert(record, *work.reference))
            ++work.winesRefusedInserts;
        else if (work.different++ == 0)
            work.firstDifference = L"round " + std::to_wstring(round) + L": " + std::to_wstring(record.texts.size()) +
                                   L" items, result " + std::to_wstring(record.query);
        // The last round's handler also starts a script run for real.
        if (round == work.rightClicks - 1)
            work.realPickResult = InvokeAtOffset(handler.Get(), work.realPick);
    }
    return 0;
}

struct ServerThreadWork
{
    // Points at a local of RunThreads, which therefore joins these threads before it returns. The
    // counters below belong to one thread each and are read after the join.
    volatile LONG* stop;
    long long calls = 0;
    long long unloadable = 0;
    long long failures = 0;
};

DWORD WINAPI ClassObjectThread(void* parameter)
{
    auto& work = *static_cast<ServerThreadWork*>(parameter);
    while (!*work.stop)
    {
        // Both pointers are declared inside the loop so that they are released on each turn; the
        // server's object count keeps rising and falling beside the clicks.
        ComPtr<IClassFactory> factory;
        ComPtr<IContextMenu> handler;
        // The || skips CreateInstance when no class object came back, so a null factory is not
        // used.
        if (FAILED(Server().GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid())) ||
            FAILED(factory->CreateInstance(nullptr, IID_IContextMenu, handler.PutVoid())))
            ++work.failures;
        ++work.calls;
    }
    return 0;
}

DWORD WINAPI UnloadQueryThread(void* parameter)
{
    auto& work = *static_cast<ServerThreadWork*>(parameter);
    while (!*work.stop)
    {
        const HRESULT result = Server().CanUnloadNow();
        ::SwitchToThread();
        // How often S_OK comes up depends on timing, so it is counted for the printout. The next
        // line counts a failure for any answer other than S_OK or S_FALSE.
        work.unloadable += result == S_OK ? 1 : 0;
        work.failures += result != S_OK && result != S_FALSE ? 1 : 0;
        ++work.calls;
    }
    return 0;
}

class ConcurrencyTest : public ::testing::Test
{
protected:
    ConcurrencyTest()
        : standIn_(sandbox_), lists_(sandbox_.Folder().AddFolder(L"Lists")), listFolder_(L"TMP", lists_.c_str())
    {
        // The 33000 characters of arguments exceed the 32767 that a Windows command line can hold,
        // which makes "Too long" the entry whose pick is refused.
        Sandbox::WriteDefinition(
            sandbox_.RoamingDefinition(),
            MenuFile(
                MenuItem(
                    ItemNamed(L"Tidy").Target(L"C:\\Scripts\\tidy.lvs").Arguments(L"--level 2").Help(L"Tidies up")) +
                Separator() + MenuItem(ItemNamed(L"Archive").Target(L"C:\\Scripts\\archive.lvs").Help(L"Archives")) +
                MenuItem(ItemNamed(L"Too long")
                             .Target(L"C:\\Scripts\\long.lvs")
                             .Arguments(std::wstring(33000, L'a'))
                             .Help(L"Refused"))));
        paths_ = {sandbox_.Folder().AddFile(L"photo.jpg"), sandbox_.Folder().AddFolder(L"Albums")};
    }

    // Runs every thread to its end; the server threads go on until the shell threads are done.
    void RunThreads(int rightClicks, std::vector<ShellThreadWork>& shell, std::vector<ServerThreadWork>& server)
    {
        volatile LONG stop = 0;
        // A template copied into each shell thread's slot. realPick 0 is the offset of Tidy, the
        // first entry of the definition.
        ShellThreadWork work = {};
        work.paths = &paths_;
        work.reference = &reference_;
        work.picks = picks_;
        work.realPick = 0;
        work.rightClicks = rightClicks;
        // assign discards the results of an earlier round, so the counters start from zero. Both
        // vectors get their full size before a thread starts, because the threads keep pointers to
        // the elements.
        shell.assign(kShellThreads, work);
        server.assign(kClassObjectThreads + 1, ServerThreadWork{&stop});
        std::vector<HANDLE> serverThreads;
        // Indexes 0 and 1 make class objects; index 2 asks CanUnloadNow.
        for (int i = 0; i < kClassObjectThreads + 1; ++i)
            serverThreads.push_back(::CreateThread(nullptr, 0, i < kClassObjectThreads ? ClassObjectThread : UnloadQueryThread,
                                                   &server[i], 0, nullptr));
        std::vector<HANDLE> shellThreads;
        for (ShellThreadWork& work : shell)
            shellThreads.push_back(::CreateThread(nullptr, 0, ShellThread, &work, 0, nullptr));
        // The shell threads are joined before stop is set, so the server threads keep up their
        // load for the whole round.
        for (HANDLE thread : shellThreads)
        {
            // A thread that could not be created left a null handle, and the wait on it fails this
            // check.
            EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, INFINITE));
            ::CloseHandle(thread);
        }
        ::InterlockedExchange(&stop, 1);
        for (HANDLE thread : serverThreads)
        {
            EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, INFINITE));
            ::CloseHandle(thread);
        }
    }

    Sandbox sandbox_;
    StandInApplication standIn_;
    std::wstring lists_;
    EnvironmentOverride listFolder_;
    std::vector<std::wstring> paths_;
    ClickRecord reference_;
    Picks picks_{};
};

TEST_F(ConcurrencyTest, EveryThreadSeesTheSingleThreadMenusAndNothingLeaks)
{
    // Done before any click and before other threads exist, since the patch itself takes no lock.
    ASSERT_TRUE(CountRefusedMenuInserts(Server().Handle()));
    // The single-thread result, on this thread.
    {
        const ComPtr<IContextMenu> handler = NewHandler(DropListSelection(paths_).Get());
        ASSERT_TRUE(handler);
        // Offsets count from 0 in the list asserted below: 1 is the first "-", 3 is "Too long" and
        // 6 is "About...".
        picks_.separator = 1;
        picks_.refused = 3;
        picks_.about = 6;
        // Nine offsets for seven items: 7 and 8 lie past the end, so the answers there are
        // compared as well.
        reference_ = RightClickOnce(handler.Get(), picks_, 9);
        ASSERT_EQ((std::vector<std::wstring>{L"Tidy", L"-", L"Archive", L"Too long", L"-", L"Menu Editor...",
                                             L"About..."}),
                  reference_.texts);
        // A reference that had itself lost an item would make the complete menus of the threads
        // look wrong.
        ASSERT_EQ(0u, reference_.insertFailures);
        ASSERT_EQ((std::vector<HRESULT>{E_INVALIDARG, S_OK, S_OK}), reference_.picks);
        ASSERT_EQ(L"Refused", reference_.helpLines[3]);
    }

    // A short round first, so that Wine's own per-process objects exist before counting.
    std::vector<ShellThreadWork> shell;
    std::vector<ServerThreadWork> server;
    RunThreads(2, shell, server);
    // One start per shell thread is waited for, so that these runs are not mistaken for those of
    // the measured round.
    const size_t warmUpStarts = standIn_.WaitForRequests(kShellThreads).size();
    // The handler of the reference run went with its block and the threads have ended, so nothing
    // may hold the server when the baseline is taken.
    ASSERT_EQ(S_OK, Server().CanUnloadNow());
    const long long handles = ListedHandles();
    const long long gdiObjects = ProbedGdiObjects();

    const int rightClicks = RightClicksPerThread();
    const DWORD start = ::GetTickCount();
    RunThreads(rightClicks, shell, server);
    // Unsigned subtraction stays right even if the tick count wraps around to 0 between the two
    // readings.
    const DWORD elapsed = ::GetTickCount() - start;

    int same = 0;
    int winesRefusedInserts = 0;
    for (const ShellThreadWork& work : shell)
    {
        EXPECT_EQ(0, work.different) << work.firstDifference.c_str();
        EXPECT_EQ(S_OK, work.realPickResult);
        same += work.same;
        winesRefusedInserts += work.winesRefusedInserts;
    }
    // With the default this is 8 x 100 = 800. It also catches a thread that left early, whose
    // count of differences would be 0.
    EXPECT_EQ(kShellThreads * rightClicks, same + winesRefusedInserts);
    long long classObjects = 0;
    for (int i = 0; i < kClassObjectThreads; ++i)
    {
        EXPECT_EQ(0, server[i].failures);
        classObjects += server[i].calls;
    }
    const ServerThreadWork& unload = server[kClassObjectThreads];
    EXPECT_EQ(0, unload.failures);
    std::printf("%d threads x %d right-clicks, each with %zu help lines and %zu picks, plus %d script runs: %lu ms\n"
                "right-clicks equal to the single-thread one: %d; with an item Wine's InsertMenuItemW refused: %d "
                "(refused inserts %ld, of them with error 1401: %ld; the last one's error: %ld)\n"
                "class objects made beside them: %lld; DllCanUnloadNow calls: %lld, of which S_OK: %lld\n",
                kShellThreads, rightClicks, reference_.helpLines.size(), reference_.picks.size(), kShellThreads,
                static_cast<unsigned long>(elapsed), same, winesRefusedInserts, g_refusedInserts,
                g_refusedWithInvalidMenu, g_lastRefusalError, classObjects, unload.calls,
                unload.unloadable);

    // Every script run arrived with the whole list; none was left behind.
    const std::vector<StandInRequest> requests = standIn_.WaitForRequests(warmUpStarts + kShellThreads);
    // The settled list is compared for the exact number, so an extra start fails as much as a
    // missing one: 8 from the warm-up and 8 from the measured round make 16.
    EXPECT_EQ(warmUpStarts + kShellThreads, standIn_.SettledRequests().size());
    for (const StandInRequest& request : requests)
        EXPECT_EQ(FileListBytes(paths_.data(), paths_.size()), request.fileList);
    EXPECT_EQ(S_OK, Server().CanUnloadNow());
    // The baseline dates from after the warm-up, so a handle leaked per click would show here
    // multiplied by all the rounds.
    EXPECT_EQ(handles, ListedHandles());
    EXPECT_EQ(gdiObjects, ProbedGdiObjects());
}
}
