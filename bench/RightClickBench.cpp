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
#include <string>
#include <utility>
#include <vector>

#include "BenchWorld.h"
#include "Definitions.h"
#include "DomLookups.h"
#include "Floors.h"
#include "Guids.h"
#include "Plan.h"
#include "Report.h"
#include "Soak.h"
#include "Timing.h"
#include "definitions/EntryFilters.h"
#include "definitions/FileMask.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "shellhost/ExplorerCommandHost.h"
#include "shellhost/ProcessCounters.h"
#include "shellhost/ServerDll.h"
#include "shellhost/ShellItems.h"
#include "win/ComApartment.h"
#include "win/ComPtr.h"
#include "win/Win32Handles.h"

namespace
{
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
    HRESULT result = CreateFromServer(server, CLSID_LorvaneContextHandler, IID_IShellExtInit, init.PutVoid());
    if (FAILED(result))
    {
        Problem("creating a handler", result);
        return 0;
    }
    const ComPtr<IContextMenu> menu = init.Query<IContextMenu>();
    const MenuHandle shellMenu = ExplorerMenu();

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

// The bitmap the handler loads when it is made, which every right-click puts beside
// its entry: made once for the floors, outside any timing.
HBITMAP FloorBitmap()
{
    static const BitmapHandle bitmap(::CreateBitmap(16, 16, 1, 32, nullptr));
    return bitmap.Get();
}

// Tells when a floor did not do the handler's work: the file not loaded, or another
// number of popup items than the handler's.
void CheckFloorWork(const FloorWork& work, int expectedIds)
{
    if (!work.loaded)
        Problem("the floor's load of the definition file", E_FAIL);
    // Every id the handler reports but the popup entry's and its separator's is a popup item.
    else if (work.inserted != expectedIds - 2)
        Problem("the floor's popup items", E_FAIL);
}

// Initialize + QueryContextMenu with the shell's data object for the typical
// selection, beside its floor on the same file and data object.
PairedTimes TimeTypicalSelection(const Plan& plan, const ServerDll& server, BenchWorld& world,
                                 const GeneratedDefinition& definition)
{
    world.WriteDefinition(definition.xml);
    const ComPtr<IDataObject> selection = ShellSelection(world.TypicalFiles(plan.typical.files));
    if (!selection)
        Problem("the shell's data object", E_FAIL);
    const int expected = ExpectedIdsUsed(definition.applyingEntries);

    return MeasureBeside(
        [&] { return TimeHandler(server, selection.Get(), Timed::InitializeAndQuery, expected); },
        [&] {
            const MenuHandle shellMenu = ExplorerMenu();
            FloorWork work;
            const double seconds = TimeRightClickFloor(selection.Get(), {shellMenu.Get(), FloorBitmap()}, work);
            CheckFloorWork(work, expected);
            return seconds;
        },
        plan.counts);
}

const char kClassicFloor[] = "GetData, one DragQueryFileW + GetFileAttributesW per path, SHGetFolderPathW, "
                             "DOMDocument30 loaded from SHCreateStreamOnFileEx, the entries' prescribed lookups, "
                             "each distinct mask judged once, the menu inserts";

Row TypicalRightClick(const Plan& plan, const ServerDll& server, BenchWorld& world)
{
    const PairedTimes times = TimeTypicalSelection(plan, server, world, GenerateDefinition(plan.typical.entries));
    return {"right-click, typical",
            "Initialize + QueryContextMenu, " + std::to_string(plan.typical.entries) + " entries, " +
                std::to_string(plan.typical.files) + " files (shell's data object)",
            kClassicFloor, times, kClassicGoal, nullptr};
}

// The same right-click with a definition file without entries: what the handler
// adds to the floor before any entry is read.
Row EmptyRightClick(const Plan& plan, const ServerDll& server, BenchWorld& world)
{
    GeneratedDefinition empty;
    empty.xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<menu/>\n";
    const PairedTimes times = TimeTypicalSelection(plan, server, world, empty);
    return {"right-click, no entries", "as typical, with a definition file whose root is empty",
            "the same floor on that file", times, 0, "reference"};
}

// One Windows 11 right-click on a fresh root object, in Windows' order: the root's
// state (asked first as from Windows' UI thread, which may not wait), flags, title
// and icon, the enumeration, and every sub-command's title, tool tip, flags and state.
double TimeModernRightClick(const ServerDll& server, IShellItemArray* items, int expectedSubCommands)
{
    ComPtr<IExplorerCommand> root;
    const HRESULT result = CreateFromServer(server, CLSID_LorvaneExplorerCommand, IID_IExplorerCommand, root.PutVoid());
    if (FAILED(result))
    {
        Problem("creating an Explorer command", result);
        return 0;
    }
    const double start = Now();
    const ModernRightClick click = RightClickModern(root.Get(), items, FALSE);
    const double seconds = Now() - start;
    if (click.stateResult != S_OK || click.subCommands.size() != static_cast<size_t>(expectedSubCommands))
        Problem("the Windows 11 right-click's state and sub-commands", click.stateResult);
    return seconds;
}

// The Windows 11 right-click beside the classic one and beside its own floor, on the
// same definition file and the same files, in the same rounds: the shell's item array
// for the one, its data object for the other.
std::vector<Row> ModernRightClickRows(const Plan& plan, const ServerDll& server, BenchWorld& world)
{
    const GeneratedDefinition definition = GenerateDefinition(plan.typical.entries);
    world.WriteDefinition(definition.xml);
    const std::vector<std::wstring> files = world.TypicalFiles(plan.typical.files);
    const ComPtr<IShellItemArray> items = ShellItemSelection(files);
    const ComPtr<IDataObject> selection = ShellSelection(files);
    if (!items || !selection)
        Problem("the shell's selection objects", E_FAIL);
    const int expectedIds = ExpectedIdsUsed(definition.applyingEntries);

    const std::vector<Spread> spreads = MeasureInterleaved(
        {
            [&] { return TimeModernRightClick(server, items.Get(), ExpectedSubCommands(definition.applyingEntries)); },
            [&] { return TimeHandler(server, selection.Get(), Timed::InitializeAndQuery, expectedIds); },
            [&] {
                const MenuHandle shellMenu = ExplorerMenu();
                FloorWork work;
                int named = 0;
                const double seconds =
                    TimeModernFloor(selection.Get(), items.Get(), {shellMenu.Get(), FloorBitmap()}, work, named);
                CheckFloorWork(work, expectedIds);
                if (named != plan.typical.files)
                    Problem("the floor's naming of the item array", E_FAIL);
                return seconds;
            },
        },
        plan.counts);
    const std::string workload =
        "GetState, flags, title, icon, EnumSubCommands, each sub-command's title, tool tip, flags and state, " +
        std::to_string(plan.typical.entries) + " entries, " + std::to_string(plan.typical.files) +
        " files (shell's item array)";
    return {
        {"right-click, Windows 11, beside the classic one", workload,
         "the classic right-click on the same: Initialize + QueryContextMenu (shell's data object)",
         {spreads[0], spreads[1]}, 1.3, nullptr},
        {"right-click, Windows 11, beside its floor", "the same",
         "the classic floor, then the items named the cheap way (SHGetIDListFromObject, the parent bound once, "
         "SFGAO_FILESYSTEM and SHGDN_FORPARSING asked of it)",
         {spreads[0], spreads[2]}, kClassicGoal, nullptr},
    };
}

// The platform's share of the Windows 11 right-click beyond the classic one, timed
// alone right after it, in the same state of the world: reading the typical
// selection's paths from the shell's item array, item by item and the cheap way
// (Wine's shell items take the longer the more the folders around them hold), and
// asking whether their drive is remote.
struct ModernPlatformCosts
{
    Spread paths;
    Spread cheapPaths;
    Spread drive;
};

ModernPlatformCosts MeasureModernPlatformCosts(const Plan& plan, BenchWorld& world)
{
    ModernPlatformCosts costs;
    const ComPtr<IShellItemArray> items = ShellItemSelection(world.TypicalFiles(plan.typical.files));
    if (!items)
    {
        Problem("the shell's item array", E_FAIL);
        return costs;
    }
    const auto naming = [&](double (*time)(IShellItemArray*, int&)) {
        return [&, time] {
            int named = 0;
            const double seconds = time(items.Get(), named);
            if (named != plan.typical.files)
                Problem("the item array's paths", E_FAIL);
            return seconds;
        };
    };
    const std::vector<Spread> spreads =
        MeasureInterleaved({naming(TimeItemArrayPaths), naming(TimeCheapItemNaming)}, plan.counts);
    costs.paths = spreads[0];
    costs.cheapPaths = spreads[1];
    costs.drive = MeasureAlone([] { return TimeDriveTypeQuery(); }, plan.counts);
    return costs;
}

void PrintModernPlatformCosts(const Plan& plan, const ModernPlatformCosts& costs)
{
    std::printf("\nWhat the Windows 11 right-click asks the platform beyond the classic one, timed alone right after "
                "it (minimum / median): the %d paths of the shell's item array item by item (GetItemAt, "
                "GetDisplayName with SIGDN_FILESYSPATH) %s / %s, the same the cheap way %s / %s; one GetDriveTypeW "
                "%s / %s.\n",
                plan.typical.files, Milliseconds(costs.paths.minimum).c_str(), Milliseconds(costs.paths.median).c_str(),
                Milliseconds(costs.cheapPaths.minimum).c_str(), Milliseconds(costs.cheapPaths.median).c_str(),
                Milliseconds(costs.drive.minimum).c_str(), Milliseconds(costs.drive.median).c_str());
}

// Wine's msxml3 answers each lookup of an entry's values slowly; shown apart so the
// share of the entries in a right-click can be read off.
double DescendantLookupSeconds(const Plan& plan, BenchWorld& world)
{
    constexpr int kLookups = 100;
    const std::wstring path = world.WriteDefinition(GenerateDefinition(plan.typical.entries).xml);
    const Spread seconds = MeasureAlone(
        [&] {
            bool found = false;
            const double total = TimeDescendantLookups(path, kLookups, found);
            if (!found)
                Problem("finding a menuItem for the lookups", E_FAIL);
            return total;
        },
        plan.counts);
    return seconds.median / kLookups;
}

// QueryContextMenu over a selection captured before, beside its floor over the same
// selection captured the floor's way (untimed).
SizedResult LargeRightClick(const Plan& plan, const ServerDll& server, BenchWorld& world, Size size)
{
    const GeneratedDefinition definition = GenerateDefinition(size.entries);
    world.WriteDefinition(definition.xml);
    const ComPtr<IDataObject> selection = DropListSelection(world.SelectedFiles(size.files));
    const int expected = ExpectedIdsUsed(definition.applyingEntries);
    CapturedSelection captured;
    TimeCaptureFloor(selection.Get(), captured);
    if (static_cast<int>(captured.paths.size()) != size.files)
        Problem("capturing the large selection", E_FAIL);

    const PairedTimes times = MeasureBeside(
        [&] { return TimeHandler(server, selection.Get(), Timed::QueryOnly, expected); },
        [&] {
            const MenuHandle shellMenu = ExplorerMenu();
            FloorWork work;
            const double seconds = TimeMenuFloor(captured, {shellMenu.Get(), FloorBitmap()}, work);
            CheckFloorWork(work, expected);
            return seconds;
        },
        plan.counts);
    return {size, times};
}

Row SelectionCapture(const Plan& plan, const ServerDll& server, BenchWorld& world)
{
    const ComPtr<IDataObject> selection = DropListSelection(world.SelectedFiles(plan.selectionFiles));
    const PairedTimes times = MeasureBeside(
        [&] { return TimeHandler(server, selection.Get(), Timed::InitializeOnly, 0); },
        [&] {
            CapturedSelection captured;
            const double seconds = TimeCaptureFloor(selection.Get(), captured);
            if (static_cast<int>(captured.paths.size()) != plan.selectionFiles)
                Problem("reading the drop list", E_FAIL);
            return seconds;
        },
        plan.counts);
    return {"selection capture", "Initialize, " + Grouped(plan.selectionFiles) + " paths (hand-made CF_HDROP)",
            "GetData, one DragQueryFileW (into a buffer for any path) and one GetFileAttributesW per path", times,
            kClassicGoal, nullptr};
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
    const PairedTimes times = MeasureBeside(
        [&] { return timeMatches([](const wchar_t* m, const wchar_t* n) { return MatchFileMask(m, n); }, ours); },
        [&] {
            return timeMatches([](const wchar_t* m, const wchar_t* n) { return ::PathMatchSpecW(n, m) != FALSE; },
                               platform);
        },
        plan.counts);
    return {"mask matching",
            "MatchFileMask, " + Grouped(pairs) + " pairs of " + std::to_string(kMaskCount) + " masks × " +
                std::to_string(kNameCount) + " names (" + Grouped(ours) + " match)",
            "PathMatchSpecW on the same pairs, other rules (" + Grouped(platform) + " match)", times, 0,
            "print it"};
}
}

int wmain(int argc, wchar_t** argv)
{
    const bool smoke = argc > 1 && std::wcscmp(argv[1], L"--smoke") == 0;
    const Plan plan = smoke ? SmokePlan() : FullPlan();

    // The shell's thread is in a single-threaded apartment when it asks handlers in.
    const ComApartment apartment;
    if (FAILED(apartment.Result()))
    {
        std::printf("COM could not be initialised\n");
        return 1;
    }
    const ProcessCounters counters;
    const ServerDll server(BuiltServerPath());
    BenchWorld world;
    if (!server.Loaded() || !world.Redirected())
    {
        std::printf(!server.Loaded() ? "LVShellExt.dll did not load\n"
                                     : "the application-data folders could not be redirected\n");
        return 1;
    }

    PrintHeader(plan);
    std::vector<Row> rows;
    rows.push_back(TypicalRightClick(plan, server, world));
    rows.push_back(EmptyRightClick(plan, server, world));
    for (Row& row : ModernRightClickRows(plan, server, world))
        rows.push_back(std::move(row));
    const ModernPlatformCosts modernCosts = MeasureModernPlatformCosts(plan, world);
    std::vector<SizedResult> large;
    for (const Size& size : plan.large)
        large.push_back(LargeRightClick(plan, server, world, size));
    const SizedResult& largest = large.back();
    rows.push_back({"right-click, large",
                    "QueryContextMenu, " + Grouped(largest.size.entries) + " entries (masks on half), " +
                        Grouped(largest.size.files) + " files captured before",
                    "the same floor without the capture", largest.times, kClassicGoal, nullptr});
    rows.push_back(SelectionCapture(plan, server, world));
    rows.push_back(MaskMatching(plan));
    PrintRows(rows);
    std::printf("\nOne lookup of an entry's descendant elements by tag name (getElementsByTagName and the list's "
                "length, on a menuItem of the typical file): %.1f µs; a menu item takes %u, a separator %u.\n",
                DescendantLookupSeconds(plan, world) * 1e6, static_cast<unsigned>(kMenuItemValues.size()),
                static_cast<unsigned>(kSeparatorValues.size()));
    PrintModernPlatformCosts(plan, modernCosts);
    PrintSizes(large);
    PrintSoak(plan, RunSoak(plan, server, world, counters), counters);
    PrintSoak(plan, RunModernSoak(plan, server, world, counters), counters);
    return PrintProblems() ? 1 : 0;
}
