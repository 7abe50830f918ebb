#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "win/ComPtr.h"

// Windows 11's side of IExplorerCommand: its first-level context menu driving an
// Explorer command in the order Windows calls it.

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
    HRESULT flagsResult = E_FAIL;
    EXPCMDFLAGS flags = 0;
    HRESULT stateResult = E_FAIL;
    EXPCMDSTATE state = 0;

    bool IsSeparator() const { return (flags & ECF_ISSEPARATOR) != 0; }
};

// What one right-click showed.
struct ModernRightClick
{
    HRESULT stateResult = E_FAIL;
    EXPCMDSTATE state = 0;
    HRESULT flagsResult = E_FAIL;
    EXPCMDFLAGS flags = 0;
    CommandText title;
    CommandText icon;
    // Asked for only when the root is shown.
    HRESULT enumerationResult = E_FAIL;
    // What the enumerator's last Next returned: S_FALSE once it ran out.
    HRESULT endResult = E_FAIL;
    std::vector<SubCommandView> subCommands;

    bool Hidden() const { return (state & ECS_HIDDEN) != 0; }
};

// Plays one right-click on the root: GetState(items, okToBeSlow), GetFlags, GetTitle
// and GetIcon; then, unless the state failed or is hidden, EnumSubCommands and, for
// each sub-command, GetTitle, GetToolTip, GetFlags and GetState.
ModernRightClick RightClickModern(IExplorerCommand* root, IShellItemArray* items, BOOL okToBeSlow = TRUE);

// Every sub-command the enumerator hands out, one Next at a time; `end` receives
// what the last Next returned.
std::vector<ComPtr<IExplorerCommand>> EnumeratedCommands(IEnumExplorerCommand* enumerator, HRESULT* end = nullptr);

// The shape of a right-click's sub-commands: titles, "-" for a separator.
std::vector<std::wstring> SubCommandTexts(const ModernRightClick& click);

// A site as Windows hands one to a command before it asks for the state: through
// IOleWindow it names the window the menu belongs to, answering GetWindow with
// `answer` and `window`. Without `offersWindow` it answers IUnknown alone.
ComPtr<IUnknown> NewWindowSite(HWND window, HRESULT answer = S_OK, bool offersWindow = true);

// IObjectWithSite::SetSite on the command; null clears its site.
HRESULT SetCommandSite(IUnknown* command, IUnknown* site);
