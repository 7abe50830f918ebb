#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "commands/Invocation.h"
#include "win/ComPtr.h"

// Windows 11's part: its first-level context menu driving the DLL's Explorer command
// in the order Windows calls it.

// The full path of the DLL as it is loaded, as its own code sees it.
std::wstring LoadedServerPath();

// A new root command from the built DLL's class object; fails the current test when
// it cannot be made.
ComPtr<IExplorerCommand> NewExplorerCommand();

// A text a command answered with, and what it returned; empty without an answer.
struct CommandText
{
    HRESULT result = E_FAIL;
    std::wstring text;
};

// One sub-command as the menu reads it.
struct SubCommandView
{
    ComPtr<IExplorerCommand> command;
    CommandText title;
    CommandText toolTip;
    EXPCMDFLAGS flags = 0;
    EXPCMDSTATE state = 0;

    bool IsSeparator() const { return (flags & ECF_ISSEPARATOR) != 0; }
};

// What one right-click showed.
struct ModernRightClick
{
    HRESULT stateResult = E_FAIL;
    EXPCMDSTATE state = 0;
    EXPCMDFLAGS flags = 0;
    CommandText title;
    CommandText icon;
    // Asked for only when the root is shown.
    HRESULT enumerationResult = E_FAIL;
    std::vector<SubCommandView> subCommands;

    bool Hidden() const { return (state & ECS_HIDDEN) != 0; }
};

// Plays one right-click on the root: GetState(items, TRUE), GetFlags, GetTitle and
// GetIcon; then, unless the root is hidden, EnumSubCommands and, for each
// sub-command, GetTitle, GetToolTip, GetFlags and GetState.
ModernRightClick RightClickModern(IExplorerCommand* root, IShellItemArray* items);

// The same on a new root for this selection.
ModernRightClick RightClickModern(IShellItemArray* items);

// Every sub-command the enumerator hands out, one Next at a time.
std::vector<ComPtr<IExplorerCommand>> EnumeratedCommands(IEnumExplorerCommand* enumerator);

// Invoke(items, nullptr) on a sub-command, with a watcher that records and closes
// every message box the call opens.
Invocation InvokeModern(IExplorerCommand* command, IShellItemArray* items);

// The shape of a right-click: titles, "-" for a separator.
std::vector<std::wstring> Shape(const ModernRightClick& click);
