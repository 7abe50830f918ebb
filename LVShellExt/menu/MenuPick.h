#pragma once

#include <windows.h>

#include <string>

#include "definitions/Selection.h"
#include "menu/MenuItems.h"

// Where a pick runs: the window its boxes belong to, and whether they may show at all
// (a caller that asked for no user interface gets the same results without them).
struct PickPlace
{
    HWND owner;
    bool mayShowBoxes;
    // Where given, receives the parameter string of a script request once it was
    // handed over.
    std::wstring* handedOver = nullptr;
};

enum class PickOutcome
{
    NoInstallation, // the application was not found; nothing ran
    EditorStarted,
    AboutShown,     // told in a box where boxes may show
    ScriptHandedOver,
    Refused,        // the editor or the script request was not started: see `refusal`
    NothingToRun,   // a separator, an entry without a target, or no item
};

struct PickResult
{
    PickOutcome outcome;
    // The text that tells the user why a start was refused.
    std::wstring refusal;
    // The application the installation names; empty when it was not found.
    std::wstring applicationPath;
    // The file list handed over with a script request; empty unless one was.
    std::wstring fileListPath;

    // What the shell is answered: a pick that reached its item counts as handled,
    // whether or not anything was started.
    HRESULT Result() const noexcept { return outcome == PickOutcome::NothingToRun ? E_INVALIDARG : S_OK; }
};

// Runs a picked item of the menu, or tells that nothing is there (`item` null): the
// installation is looked up first, for every item, About included, and its absence
// is told instead of anything running. Then the menu editor starts, the About box
// shows, or the entry's script is requested over the selection.
PickResult PickMenuItem(const MenuListItem* item, const SelectionList& selection, const PickPlace& place);
