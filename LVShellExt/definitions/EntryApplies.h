#pragma once

#include <string>

#include "definitions/MenuCommand.h"
#include "handler/Selection.h"

// The handler's counters of the captured selection.
struct SelectionCounts
{
    int fileCount;
    int directoryCount;
    int itemCount;
};

// The text after the last backslash of a path: the whole path when it holds none,
// empty when it ends in one (a drive root) or is null. Forward slashes are ordinary
// characters.
const wchar_t* FileNamePart(const wchar_t* path) noexcept;
// The same part of a path whose length is known, found from its end: the mask test
// takes it once per entry and item, and paths are much longer than their names.
const wchar_t* FileNamePart(const std::wstring& path) noexcept;

// Whether a definition entry belongs in the menu for this selection. The first failing
// test decides: scope ("Files" admits no directory, "Directories" no file, any other
// word means all items), then minCount and maxCount (-1: no bound) against the items
// the scope counts, then the mask against every selected item's file-name part,
// unless the mask is exactly "*.*".
bool EntryApplies(const SelectionCounts& counts, const SelectionList& selection, const MenuCommand& record) noexcept;
