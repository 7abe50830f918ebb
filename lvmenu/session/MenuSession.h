#pragma once

#include <string>
#include <vector>

#include "definitions/Selection.h"
#include "session/MenuOptions.h"
#include "shell/HandlerActivation.h"
#include "shell/MenuTree.h"
#include "shell/SelectionObject.h"

// One right-click as the shell plays it: a new handler, the selection handed over
// through IShellExtInit::Initialize, and QueryContextMenu on a real menu.
struct MenuSession
{
    // Declared first, so that it goes last: the menu and the data object refer to
    // the handler's code.
    ActivatedHandler handler;
    SelectionObject selection;
    HRESULT initResult = E_FAIL;
    // The selection as the handler captures it from the same data object.
    SelectionList captured;
    SelectionCounts counts{0, 0, 0};
    MenuBuild build;
};

// Prints how the handler was made and what it was given; false after printing why
// a step failed.
bool OpenMenu(const MenuOptions& options, const std::vector<std::wstring>& paths, MenuSession& session);

// Says on standard error that the handler's QueryContextMenu failed for COMMAND;
// returns the exit status for it.
int PopupNotBuilt(const wchar_t* command, const MenuSession& session);

// The selection alone, captured by lvmenu's copy of the handler's rules: for a draft,
// which no handler is shown. Prints what it was given; false after printing why not.
bool OpenSelection(const std::vector<std::wstring>& paths, MenuSession& session);
