#pragma once

#include <windows.h>
#include <msxml2.h>

#include <string>

#include "definitions/MenuCommand.h"
#include "definitions/Selection.h"
#include "menu/DefinitionSearch.h"
#include "win/FunctionRef.h"

// The definition entries a menu is built from: the same for the classic popup, the
// Windows 11 sub-commands and lvmenu.

// How a walk ended.
struct EntryWalk
{
    // False when the build gave up (see ForEachApplicableEntry).
    bool built;
    // The installed copy's path where the search looked the installation up and
    // found it; else empty.
    std::wstring installedPath;
};

// Opens a COM apartment for the DOM, loads the first copy of ShellMenu.xml that loads
// (roaming application data, local application data, then the installation directory)
// and hands every entry that applies to the selection to `add`, in document order.
// Each record is read whole before it is judged.
//
// The build gives up when COM could not start, no document could be made, an
// application-data folder could not be named or the installation directory was not
// found. The menu then stays empty, without its fixed entries. A failing DOM call, or
// running out of memory, ends the walk and keeps what was added before; `add` is a
// reference rather than a std::function so that passing it cannot run out of memory
// outside that guard.
//
// The places are looked up as the search reaches them, or taken from `places` when
// given (see DefinitionPlaces).
EntryWalk ForEachApplicableEntry(const SelectionCounts& counts, const SelectionList& selection,
                                 FunctionRef<void(MenuCommand&&)> add, DefinitionPlaces* places = nullptr);

// The same walk over a document already loaded, under the same guard.
void ForEachApplicableEntryOf(IXMLDOMDocument2* document, const SelectionCounts& counts,
                              const SelectionList& selection, FunctionRef<void(MenuCommand&&)> add);
