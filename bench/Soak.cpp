#include "Soak.h"

#include <windows.h>
#include <shlobj.h>

#include "Definitions.h"
#include "Guids.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/ExplorerCommandHost.h"
#include "shellhost/ShellItems.h"
#include "win/ComPtr.h"

namespace
{
// One cycle as the shell runs it: create, Initialize, QueryContextMenu, a help line
// in both forms for every offset of the popup, Release, and the shell's menu gone.
void RightClickCycle(const ServerDll& server, IDataObject* selection, int expectedIds)
{
    ComPtr<IShellExtInit> init;
    HRESULT result = CreateFromServer(server, CLSID_LorvaneContextHandler, IID_IShellExtInit, init.PutVoid());
    if (FAILED(result))
    {
        Problem("creating a handler", result);
        return;
    }
    const ComPtr<IContextMenu> menu = init.Query<IContextMenu>();
    result = init->Initialize(nullptr, selection, nullptr);
    if (result != S_OK)
        Problem("Initialize", result);
    const MenuHandle shellMenu = ExplorerMenu();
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

// The cycles after their warm-up, between two readings of the counters.
template <class Cycle>
SoakResult Soak(const Plan& plan, const ServerDll& server, const ProcessCounters& counters, const char* text,
                Cycle cycle)
{
    for (int i = 0; i < plan.soakWarmups; ++i)
        cycle();
    SoakResult soak;
    soak.cycle = text;
    soak.before = counters.Take();
    const double start = Now();
    for (int i = 0; i < plan.soakCycles; ++i)
        cycle();
    soak.secondsPerCycle = (Now() - start) / plan.soakCycles;
    soak.after = counters.Take();
    soak.unload = server.CanUnloadNow();
    if (soak.unload != S_OK)
        Problem("DllCanUnloadNow after the soak", soak.unload);
    return soak;
}
}

SoakResult RunSoak(const Plan& plan, const ServerDll& server, BenchWorld& world, const ProcessCounters& counters)
{
    const GeneratedDefinition definition = GenerateDefinition(plan.typical.entries);
    world.WriteDefinition(definition.xml);
    const ComPtr<IDataObject> selection = ShellSelection(world.TypicalFiles(plan.typical.files));
    const int expected = ExpectedIdsUsed(definition.applyingEntries);
    return Soak(plan, server, counters,
                "create, Initialize, QueryContextMenu, help lines (wide and narrow) for every offset, Release",
                [&] { RightClickCycle(server, selection.Get(), expected); });
}

SoakResult RunModernSoak(const Plan& plan, const ServerDll& server, BenchWorld& world,
                         const ProcessCounters& counters)
{
    const GeneratedDefinition definition = GenerateDefinition(plan.typical.entries);
    world.WriteDefinition(definition.xml);
    const ComPtr<IShellItemArray> items = ShellItemSelection(world.TypicalFiles(plan.typical.files));
    const int expected = ExpectedSubCommands(definition.applyingEntries);
    return Soak(plan, server, counters,
                "create the Windows 11 root, its right-click's calls on it and on every sub-command, Release of "
                "them all",
                [&] {
                    ComPtr<IExplorerCommand> root;
                    const HRESULT result =
                        CreateFromServer(server, CLSID_LorvaneExplorerCommand, IID_IExplorerCommand, root.PutVoid());
                    if (FAILED(result))
                        Problem("creating an Explorer command", result);
                    else if (RightClickModern(root.Get(), items.Get(), FALSE).subCommands.size() !=
                             static_cast<size_t>(expected))
                        Problem("the number of sub-commands", E_FAIL);
                });
}
