// Prints what a right-click costs the shell with LVShellExt.dll, beside the least
// the same work costs with the platform's calls alone, and what many right-clicks
// leave behind in the process.
//   lvbench.exe           the full run (takes minutes)
//   lvbench.exe --smoke   a few small runs, to show that every step still works
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "Definitions.h"
#include "DomLookups.h"
#include "Floors.h"
#include "Guids.h"
#include "ProcessCounters.h"
#include "Timing.h"
#include "win/Win32Handles.h"
#include "definitions/EntryApplies.h"
#include "definitions/FileMask.h"
#include "explorer/ShellItems.h"
#include "shell/DataObjects.h"
#include "shell/ServerDll.h"

namespace
{
// A new handler object, the way CoCreateInstance makes one: the class object is asked
// for, creates the instance and is released again.
HRESULT NewHandler(const ServerDll& server, ComPtr<IShellExtInit>& handler)
{
    ComPtr<IClassFactory> factory;
    const HRESULT result = server.GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid());
    if (FAILED(result))
        return result;
    return factory->CreateInstance(nullptr, IID_IShellExtInit, handler.PutVoid());
}

// A new root of the Windows 11 menu, made the same way.
HRESULT NewExplorerCommand(const ServerDll& server, ComPtr<IExplorerCommand>& root)
{
    ComPtr<IClassFactory> factory;
    const HRESULT result = server.GetClassObject(CLSID_LorvaneExplorerCommand, IID_IClassFactory, factory.PutVoid());
    if (FAILED(result))
        return result;
    return factory->CreateInstance(nullptr, IID_IExplorerCommand, root.PutVoid());
}

struct Size
{
    int entries;
    int files;
};

struct Plan
{
    bool smoke;
    RunCounts counts;
    Size typical;
    std::vector<Size> large;
    int selectionFiles;
    int maskMatches;
    int soakWarmups;
    int soakCycles;
};

Plan FullPlan()
{
    return {false, {3, 25}, {20, 10}, {{250, 2500}, {500, 5000}, {1000, 10000}}, 10000, 1000000, 50, 10000};
}

Plan SmokePlan()
{
    return {true, {1, 3}, {20, 10}, {{10, 20}, {20, 40}}, 40, 10000, 2, 20};
}

// Steps that did not do what they should; the figures mean nothing then.
std::vector<std::string> problems;

void Problem(const char* step, HRESULT result)
{
    char text[160];
    std::snprintf(text, sizeof(text), "%s: result 0x%08lX", step, static_cast<unsigned long>(result));
    problems.push_back(text);
}

std::string Milliseconds(double seconds)
{
    char text[32];
    const double ms = seconds * 1000;
    std::snprintf(text, sizeof(text), ms >= 100 ? "%.0f ms" : ms >= 10 ? "%.1f ms" : ms >= 1 ? "%.2f ms" : "%.3f ms",
                  ms);
    return text;
}

std::string Ratio(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f×", ratio);
    return text;
}

std::string Grouped(long long value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

// The shell's menu as Explorer has it when handlers are asked in: two items.
MenuHandle ShellMenu()
{
    MenuHandle menu(::CreatePopupMenu());
    ::AppendMenuW(menu.Get(), MF_STRING, 1, L"Open");
    ::AppendMenuW(menu.Get(), MF_STRING, 2, L"Properties");
    return menu;
}

constexpr UINT kFirstId = 100;
constexpr UINT kLastId = 0x7FFF;

enum class Timed
{
    InitializeAndQuery,
    QueryOnly,
    InitializeOnly,
};

// One right-click on a fresh handler object; only the `timed` calls are timed.
double TimeHandler(const ServerDll& server, IDataObject* selection, Timed timed, int expectedIds)
{
    ComPtr<IShellExtInit> init;
    HRESULT result = NewHandler(server, init);
    if (FAILED(result))
    {
        Problem("creating a handler", result);
        return 0;
    }
    ComPtr<IContextMenu> menu;
    init->QueryInterface(IID_IContextMenu, menu.PutVoid());
    const MenuHandle shellMenu = ShellMenu();

    double start = Now();
    result = init->Initialize(nullptr, selection, nullptr);
    if (timed == Timed::QueryOnly)
        start = Now();
    if (result != S_OK)
        Problem("Initialize", result);
    if (timed == Timed::InitializeOnly)
        return Now() - start;

    result = menu->QueryContextMenu(shellMenu.Get(), 1, kFirstId, kLastId, CMF_NORMAL);
    const double seconds = Now() - start;
    if (FAILED(result) || static_cast<int>(HRESULT_CODE(result)) != expectedIds)
        Problem("QueryContextMenu's id count", result);
    return seconds;
}

// A text a command handed out, freed again: the menu only shows it.
void DropText(HRESULT result, LPWSTR text)
{
    if (SUCCEEDED(result))
        ::CoTaskMemFree(text);
}

// What Windows 11 asks at one right-click, in its order: the root's state (first
// with fOkToBeSlow false, as from its UI thread), flags, title and icon, then the
// enumeration and every sub-command's title, tool tip, flags and state. Returns the
// number of sub-commands.
int ModernRightClick(IExplorerCommand* root, IShellItemArray* items)
{
    EXPCMDSTATE state = 0;
    const HRESULT result = root->GetState(items, FALSE, &state);
    if (result != S_OK || state != ECS_ENABLED)
        Problem("the root's GetState", result);
    EXPCMDFLAGS flags = 0;
    root->GetFlags(&flags);
    LPWSTR text = nullptr;
    DropText(root->GetTitle(items, &text), text);
    DropText(root->GetIcon(items, &text), text);

    ComPtr<IEnumExplorerCommand> enumerator;
    if (FAILED(root->EnumSubCommands(enumerator.Put())))
    {
        Problem("EnumSubCommands", E_FAIL);
        return 0;
    }
    int subCommands = 0;
    for (ComPtr<IExplorerCommand> command; enumerator->Next(1, command.Put(), nullptr) == S_OK; ++subCommands)
    {
        DropText(command->GetTitle(items, &text), text);
        DropText(command->GetToolTip(items, &text), text);
        command->GetFlags(&flags);
        command->GetState(items, FALSE, &state);
    }
    return subCommands;
}

// The sub-commands of a right-click whose popup takes these ids: all but the
// popup entry and its separator.
int ExpectedSubCommands(int expectedIds)
{
    return expectedIds - 2;
}

// One modern right-click on a fresh root object; the calls above are timed.
double TimeModernRightClick(const ServerDll& server, IShellItemArray* items, int expectedIds)
{
    ComPtr<IExplorerCommand> root;
    const HRESULT result = NewExplorerCommand(server, root);
    if (FAILED(result))
    {
        Problem("creating an Explorer command", result);
        return 0;
    }
    const double start = Now();
    const int subCommands = ModernRightClick(root.Get(), items);
    const double seconds = Now() - start;
    if (subCommands != ExpectedSubCommands(expectedIds))
        Problem("the number of sub-commands", E_FAIL);
    return seconds;
}

struct Row
{
    std::string figure;
    std::string workload;
    std::string floor;
    PairedMedians medians;
    double goal;         // 0: no goal, the figure is shown as `noGoal` says
    const char* noGoal;
};

void PrintRows(const std::vector<Row>& rows)
{
    std::printf("| ratio | goal | figure | workload | median | floor | floor median |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows)
    {
        const double ratio = row.medians.Ratio();
        const std::string goal =
            row.goal > 0 ? "≤ " + Ratio(row.goal) + (ratio <= row.goal ? ", met" : ", missed") : row.noGoal;
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", Ratio(ratio).c_str(), goal.c_str(), row.figure.c_str(),
                    row.workload.c_str(), Milliseconds(row.medians.workload).c_str(), row.floor.c_str(),
                    Milliseconds(row.medians.floor).c_str());
    }
}

// Initialize + QueryContextMenu with the shell's data object for the typical
// selection, beside the walk of the same definition file.
PairedMedians TimeTypicalSelection(const Plan& plan, const ServerDll& server, BenchWorld& world,
                                   const GeneratedDefinition& definition)
{
    const std::wstring path = world.WriteDefinition(definition.xml);
    const ComPtr<IDataObject> selection = ShellSelection(world.SelectedFiles(plan.typical.files));
    if (!selection)
        Problem("the shell's data object", E_FAIL);
    const int expected = ExpectedIdsUsed(definition.applyingEntries);

    return MeasureBeside(
        [&] { return TimeHandler(server, selection.Get(), Timed::InitializeAndQuery, expected); },
        [&] {
            bool loaded = false;
            const double seconds = TimeDocumentWalk(path, loaded);
            if (!loaded)
                Problem("loading the definition file", E_FAIL);
            return seconds;
        },
        plan.counts);
}

Row TypicalRightClick(const Plan& plan, const ServerDll& server, BenchWorld& world)
{
    const PairedMedians medians =
        TimeTypicalSelection(plan, server, world, GenerateDefinition(plan.typical.entries));
    return {"right-click, typical",
            "Initialize + QueryContextMenu, " + std::to_string(plan.typical.entries) + " entries, " +
                std::to_string(plan.typical.files) + " files (shell's data object)",
            "CoInitialize, DOMDocument30 load, walk of the root's children", medians, 1.3, nullptr};
}

// The same right-click with a definition file without entries: what the handler
// adds to the floor before any entry is read.
Row EmptyRightClick(const Plan& plan, const ServerDll& server, BenchWorld& world)
{
    GeneratedDefinition empty;
    empty.xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<menu/>\n";
    const PairedMedians medians = TimeTypicalSelection(plan, server, world, empty);
    return {"right-click, no entries",
            "as typical, with a definition file whose root is empty",
            "the same walk of that file", medians, 0, "reference"};
}

// The Windows 11 right-click beside the classic one, on the same definition file and
// the same files: the shell's item array for the one, its data object for the other.
Row ModernRightClickRow(const Plan& plan, const ServerDll& server, BenchWorld& world)
{
    const GeneratedDefinition definition = GenerateDefinition(plan.typical.entries);
    world.WriteDefinition(definition.xml);
    const std::vector<std::wstring> files = world.SelectedFiles(plan.typical.files);
    const ComPtr<IShellItemArray> items = ShellItemSelection(files);
    const ComPtr<IDataObject> selection = ShellSelection(files);
    if (!items || !selection)
        Problem("the shell's selection objects", E_FAIL);
    const int expected = ExpectedIdsUsed(definition.applyingEntries);

    const PairedMedians medians = MeasureBeside(
        [&] { return TimeModernRightClick(server, items.Get(), expected); },
        [&] { return TimeHandler(server, selection.Get(), Timed::InitializeAndQuery, expected); }, plan.counts);
    return {"right-click, Windows 11",
            "GetState, flags, title, icon, EnumSubCommands, each sub-command's title, tool tip, flags and state, " +
                std::to_string(plan.typical.entries) + " entries, " + std::to_string(plan.typical.files) +
                " files (shell's item array)",
            "the classic right-click on the same: Initialize + QueryContextMenu (shell's data object)", medians, 1.1,
            nullptr};
}

// Wine's msxml3 answers each lookup of an entry's values slowly; shown apart so the
// share of the entries in a right-click can be read off.
double DescendantLookupSeconds(const Plan& plan, BenchWorld& world)
{
    constexpr int kLookups = 100;
    const std::wstring path = world.WriteDefinition(GenerateDefinition(plan.typical.entries).xml);
    const double seconds = MeasureAlone(
        [&] {
            bool found = false;
            const double total = TimeDescendantLookups(path, kLookups, found);
            if (!found)
                Problem("finding a menuItem for the lookups", E_FAIL);
            return total;
        },
        plan.counts);
    return seconds / kLookups;
}

// The platform's share of the Windows 11 right-click beyond the classic one, timed
// alone: reading the typical selection's paths from the shell's item array, and
// asking whether their drive is remote.
void PrintModernPlatformCosts(const Plan& plan, BenchWorld& world)
{
    const ComPtr<IShellItemArray> items = ShellItemSelection(world.SelectedFiles(plan.typical.files));
    if (!items)
    {
        Problem("the shell's item array", E_FAIL);
        return;
    }
    const double paths = MeasureAlone(
        [&] {
            int named = 0;
            const double seconds = TimeItemArrayPaths(items.Get(), named);
            if (named != plan.typical.files)
                Problem("the item array's paths", E_FAIL);
            return seconds;
        },
        plan.counts);
    const double drive = MeasureAlone([] { return TimeDriveTypeQuery(); }, plan.counts);
    std::printf("\nWhat the Windows 11 right-click asks the platform beyond the classic one, timed alone: the %d "
                "paths of the shell's item array (GetItemAt, GetDisplayName with SIGDN_FILESYSPATH) %s, one "
                "GetDriveTypeW %s.\n",
                plan.typical.files, Milliseconds(paths).c_str(), Milliseconds(drive).c_str());
}

struct LargeResult
{
    Size size;
    PairedMedians medians;
};

LargeResult LargeRightClick(const Plan& plan, const ServerDll& server, BenchWorld& world, Size size)
{
    const GeneratedDefinition definition = GenerateDefinition(size.entries);
    const std::wstring path = world.WriteDefinition(definition.xml);
    const std::vector<std::wstring> files = world.SelectedFiles(size.files);
    const ComPtr<IDataObject> selection = DropListSelection(files);
    const int expected = ExpectedIdsUsed(definition.applyingEntries);

    MaskPasses passes{definition.masks, {}};
    for (const std::wstring& file : files)
        passes.names.push_back(FileNamePart(file.c_str()));

    const PairedMedians medians = MeasureBeside(
        [&] { return TimeHandler(server, selection.Get(), Timed::QueryOnly, expected); },
        [&] {
            bool loaded = false;
            const double seconds = TimeDocumentWalkAndMasks(path, passes, loaded);
            if (!loaded)
                Problem("loading the definition file", E_FAIL);
            return seconds;
        },
        plan.counts);
    return {size, medians};
}

Row SelectionCapture(const Plan& plan, const ServerDll& server, BenchWorld& world)
{
    const ComPtr<IDataObject> selection = DropListSelection(world.SelectedFiles(plan.selectionFiles));
    const PairedMedians medians = MeasureBeside(
        [&] { return TimeHandler(server, selection.Get(), Timed::InitializeOnly, 0); },
        [&] {
            int accepted = 0;
            const double seconds = TimeDropListRead(selection.Get(), accepted);
            if (accepted != plan.selectionFiles)
                Problem("reading the drop list", E_FAIL);
            return seconds;
        },
        plan.counts);
    return {"selection capture", "Initialize, " + Grouped(plan.selectionFiles) + " paths (hand-made CF_HDROP)",
            "GetData, DragQueryFileW + GetFileAttributesW loop", medians, 1.2, nullptr};
}

Row MaskMatching(const Plan& plan)
{
    static const wchar_t* const kNames[] = {
        L"file00017.txt", L"IMG_2041.JPG",   L"Report final.docx", L"README",     L"archive.tar.gz",
        L"photo.jpeg",    L"notes.TXT",      L"a",                 L".profile",   L"build.log.1",
        L"abcabcabcabd",  L"Setup (1).exe",  L"data-2026-12.csv",  L"x.y.z",      L"Thumbs.db",
        L"movie.mkv",     L"song 03.mp3",    L"main.cpp",          L"Makefile",   L"index.html",
    };
    static const wchar_t* const kMasks[] = {
        L"*.txt", L"*.*",     L"IMG_????.JPG", L"*final*", L"*.tar.gz", L"?",
        L"*a*b*", L"*.jp*g",  L"data-*-??.csv", L"*",      L"main.cpp", L"*.d?cx",
    };
    constexpr int kNameCount = sizeof(kNames) / sizeof(kNames[0]);
    constexpr int kMaskCount = sizeof(kMasks) / sizeof(kMasks[0]);
    const int rounds = plan.maskMatches / (kNameCount * kMaskCount) + 1;
    const long long pairs = static_cast<long long>(rounds) * kNameCount * kMaskCount;

    long long ours = 0;
    long long platform = 0;
    const auto timeMatches = [&](auto match, long long& matched) {
        const double start = Now();
        long long count = 0;
        for (int round = 0; round < rounds; ++round)
        {
            for (const wchar_t* mask : kMasks)
            {
                for (const wchar_t* name : kNames)
                    count += match(mask, name) ? 1 : 0;
            }
        }
        const double seconds = Now() - start;
        matched = count;
        return seconds;
    };
    const PairedMedians medians = MeasureBeside(
        [&] { return timeMatches([](const wchar_t* m, const wchar_t* n) { return MatchFileMask(m, n); }, ours); },
        [&] {
            return timeMatches([](const wchar_t* m, const wchar_t* n) { return ::PathMatchSpecW(n, m) != FALSE; },
                               platform);
        },
        plan.counts);
    return {"mask matching",
            "MatchFileMask, " + Grouped(pairs) + " pairs of " + std::to_string(kMaskCount) + " masks × " +
                std::to_string(kNameCount) + " names (" + Grouped(ours) + " match)",
            "PathMatchSpecW on the same pairs, other rules (" + Grouped(platform) + " match)", medians, 0,
            "print it"};
}

// One cycle as the shell runs it: create, Initialize, QueryContextMenu, a help line
// in both forms for every offset of the popup, Release, and the shell's menu gone.
void RightClickCycle(const ServerDll& server, IDataObject* selection, int expectedIds)
{
    ComPtr<IShellExtInit> init;
    HRESULT result = NewHandler(server, init);
    if (FAILED(result))
    {
        Problem("creating a handler", result);
        return;
    }
    ComPtr<IContextMenu> menu;
    init->QueryInterface(IID_IContextMenu, menu.PutVoid());
    result = init->Initialize(nullptr, selection, nullptr);
    if (result != S_OK)
        Problem("Initialize", result);
    const MenuHandle shellMenu = ShellMenu();
    result = menu->QueryContextMenu(shellMenu.Get(), 1, kFirstId, kLastId, CMF_NORMAL);
    if (static_cast<int>(HRESULT_CODE(result)) != expectedIds)
        Problem("QueryContextMenu's id count", result);
    const UINT popupItems = HRESULT_CODE(result) - 2;
    for (UINT offset = 0; offset < popupItems; ++offset)
    {
        wchar_t wide[256];
        char narrow[256];
        menu->GetCommandString(offset, GCS_HELPTEXTW, nullptr, reinterpret_cast<char*>(wide), 256);
        menu->GetCommandString(offset, GCS_HELPTEXTA, nullptr, narrow, 256);
    }
}

// One Windows 11 cycle: create the root, the right-click's calls, Release of every
// object.
void ModernRightClickCycle(const ServerDll& server, IShellItemArray* items, int expectedIds)
{
    ComPtr<IExplorerCommand> root;
    const HRESULT result = NewExplorerCommand(server, root);
    if (FAILED(result))
    {
        Problem("creating an Explorer command", result);
        return;
    }
    if (ModernRightClick(root.Get(), items) != ExpectedSubCommands(expectedIds))
        Problem("the number of sub-commands", E_FAIL);
}

// Many cycles of one kind after a warm-up, and what they left behind.
void Soak(const Plan& plan, const ServerDll& server, const ProcessCounters& counters, const char* cycleText,
          const std::function<void()>& cycle)
{
    for (int i = 0; i < plan.soakWarmups; ++i)
        cycle();
    const ProcessSnapshot before = counters.Take();
    const double start = Now();
    for (int i = 0; i < plan.soakCycles; ++i)
        cycle();
    const double seconds = Now() - start;
    const ProcessSnapshot after = counters.Take();
    const HRESULT unload = server.CanUnloadNow();

    std::printf("\nSoak: %s cycles of %s; %s cycles of warm-up before the first reading; %s per cycle.\n\n",
                Grouped(plan.soakCycles).c_str(), cycleText, Grouped(plan.soakWarmups).c_str(),
                Milliseconds(seconds / plan.soakCycles).c_str());
    std::printf("| counter | change | goal | before | after | read with |\n|---|---|---|---|---|---|\n");
    const struct
    {
        Counter counter;
        const char* name;
        long long allowed;
        const char* goal;
    } rows[] = {
        {Counter::GdiObjects, "GDI objects", 0, "+0"},
        {Counter::Handles, "handles", 0, "+0"},
        {Counter::PrivateBytes, "private bytes", 64 * 1024, "≤ +65,536"},
    };
    for (const auto& row : rows)
    {
        const CounterReading& first = before[row.counter];
        const CounterReading& last = after[row.counter];
        if (first.measured && last.measured)
        {
            const long long change = last.value - first.value;
            std::printf("| %s | %s%s | %s, %s | %s | %s | %s |\n", row.name, change >= 0 ? "+" : "",
                        Grouped(change).c_str(), row.goal, change <= row.allowed ? "met" : "missed",
                        Grouped(first.value).c_str(), Grouped(last.value).c_str(),
                        counters.Source(row.counter).c_str());
        }
        else
        {
            std::printf("| %s | not measured | %s | | | %s |\n", row.name, row.goal,
                        counters.Source(row.counter).c_str());
        }
    }
    std::printf("| DllCanUnloadNow at the end | %s | S_OK, %s | | | the DLL's export |\n",
                unload == S_OK ? "S_OK" : unload == S_FALSE ? "S_FALSE" : "failed", unload == S_OK ? "met" : "missed");
    if (unload != S_OK)
        Problem("DllCanUnloadNow after the soak", unload);
}

// The classic and the Windows 11 right-click, each soaked on its own.
void Soaks(const Plan& plan, const ServerDll& server, BenchWorld& world, const ProcessCounters& counters)
{
    const GeneratedDefinition definition = GenerateDefinition(plan.typical.entries);
    world.WriteDefinition(definition.xml);
    const std::vector<std::wstring> files = world.SelectedFiles(plan.typical.files);
    const ComPtr<IDataObject> selection = ShellSelection(files);
    const ComPtr<IShellItemArray> items = ShellItemSelection(files);
    const int expected = ExpectedIdsUsed(definition.applyingEntries);

    Soak(plan, server, counters,
         "create, Initialize, QueryContextMenu, help lines (wide and narrow) for every offset, Release",
         [&] { RightClickCycle(server, selection.Get(), expected); });
    Soak(plan, server, counters,
         "create, the Windows 11 right-click's calls on the root and every sub-command, Release of them all",
         [&] { ModernRightClickCycle(server, items.Get(), expected); });
}

void PrintHeader(const Plan& plan)
{
    SYSTEMTIME now;
    ::GetSystemTime(&now);
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    std::printf("LVShellExt.dll right-click benchmark%s, %04u-%02u-%02u %02u:%02u UTC, %lu logical processors\n",
                plan.smoke ? " (smoke run: sizes and run counts too small for the figures to mean anything)" : "",
                now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                static_cast<unsigned long>(system.dwNumberOfProcessors));
    std::printf("Each figure: median of %d runs after %d warm-up runs, alternating with its floor in the same "
                "process.\n\n",
                plan.counts.runs, plan.counts.warmups);
}
}

int wmain(int argc, wchar_t** argv)
{
    const bool smoke = argc > 1 && std::wcscmp(argv[1], L"--smoke") == 0;
    const Plan plan = smoke ? SmokePlan() : FullPlan();

    // The shell's thread is in a single-threaded apartment when it asks handlers in.
    if (FAILED(::CoInitialize(nullptr)))
    {
        std::printf("COM could not be initialised\n");
        return 1;
    }
    int status = 0;
    {
        const ProcessCounters counters;
        const ServerDll server(ServerDllPath());
        BenchWorld world;
        if (!server.Loaded() || !world.Redirected())
        {
            std::printf(!server.Loaded() ? "LVShellExt.dll did not load\n"
                                         : "the application-data folders could not be redirected\n");
            status = 1;
        }
        else
        {
            PrintHeader(plan);
            std::vector<Row> rows;
            rows.push_back(TypicalRightClick(plan, server, world));
            rows.push_back(EmptyRightClick(plan, server, world));
            rows.push_back(ModernRightClickRow(plan, server, world));
            std::vector<LargeResult> large;
            for (const Size& size : plan.large)
                large.push_back(LargeRightClick(plan, server, world, size));
            const LargeResult& largest = large.back();
            rows.push_back({"right-click, large",
                            "QueryContextMenu, " + Grouped(largest.size.entries) + " entries (masks on half), " +
                                Grouped(largest.size.files) + " files captured before",
                            "the same walk of that file, then MatchFileMask over the names for each masked entry",
                            largest.medians, 2.0, nullptr});
            rows.push_back(SelectionCapture(plan, server, world));
            rows.push_back(MaskMatching(plan));
            PrintRows(rows);
            std::printf("\nOne lookup of an entry's descendant elements by tag name (getElementsByTagName and "
                        "the list's length, on a menuItem of the typical file): %.1f µs; a menu item takes six, "
                        "a separator two.\n",
                        DescendantLookupSeconds(plan, world) * 1e6);
            PrintModernPlatformCosts(plan, world);

            std::printf("\nRight-click, large, by size (work per entry × file falls or stays level when the time "
                        "grows at most linearly):\n\n");
            std::printf("| entries | files | median | floor | ratio | per entry × file |\n|---|---|---|---|---|---|\n");
            for (const LargeResult& result : large)
            {
                char perPair[32];
                std::snprintf(perPair, sizeof(perPair), "%.1f ns",
                              result.medians.workload * 1e9 / (double(result.size.entries) * result.size.files));
                std::printf("| %s | %s | %s | %s | %s | %s |\n", Grouped(result.size.entries).c_str(),
                            Grouped(result.size.files).c_str(), Milliseconds(result.medians.workload).c_str(),
                            Milliseconds(result.medians.floor).c_str(), Ratio(result.medians.Ratio()).c_str(),
                            perPair);
            }

            Soaks(plan, server, world, counters);
        }
    }
    ::CoUninitialize();

    for (const std::string& problem : problems)
        std::printf("problem: %s\n", problem.c_str());
    return status != 0 || !problems.empty() ? 1 : 0;
}
