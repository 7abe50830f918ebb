#pragma once

#include <memory>
#include <string>
#include <vector>

#include "definitions/Selection.h"
#include "menu/DefinitionSearch.h"
#include "menu/MenuItems.h"
#include "win/SlowPaths.h"

// What one right-click shows below the "Lorvane" entry. Read once, when Windows asks
// for the root's state, and shared unchanged by the enumerators and sub-commands made
// from it until the root's next state is asked for.
struct Windows11Menu
{
    SelectionList selection;
    // The classic popup's items, in its order.
    MenuList items;
    // Set by the root when Windows asks for its state again: from then on the items
    // Windows passes may be others than `selection`, and no sub-command runs.
    bool withdrawn = false;

    // Exactly where the classic handler shows an empty popup, or none.
    bool Hidden() const noexcept { return !items.built; }
};

// The menu for these selected paths: the selection as the classic handler captures
// it and, unless the build gives up, the classic popup's items, read from the places
// of this right-click.
std::shared_ptr<Windows11Menu> ReadWindows11Menu(std::vector<std::wstring> paths, DefinitionPlaces& places);

// Whether reading that menu could wait on a slow drive (SlowPathTest): a selected
// item's attributes, or what an application-data folder or the installed copy holds,
// as `facts` tell: the system's own (PathFacts itself), or a test's.
bool MenuMayWaitOnSlowDrive(const std::vector<std::wstring>& paths, DefinitionPlaces& places, PathFacts& facts);
