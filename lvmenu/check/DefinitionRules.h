#pragma once

#include <string>
#include <vector>

#include "check/DefinitionElements.h"
#include "check/Finding.h"

// What a definition file holds that the handler ignores, or reads otherwise than a
// person reading the file would expect, and what it does hold.
struct LintReport
{
    std::vector<Finding> findings; // ordered by line
    int menuItems = 0;
    int separators = 0;
};

// The elements whose text is an entry value: a menu item's texts and the filter elements.
bool IsEntryValueName(const std::wstring& name);

// Checks a loaded document; `elements` is in document order, as DefinitionElements says.
LintReport CheckDefinition(const DefinitionElements& elements);

// The values of one entry that the handler reads otherwise than they are written, in
// words: "scope \"Folders\" is read as All", "max \"0x10\" is read as 0". `entry` holds
// the entry's element first and the elements inside it after, in document order.
std::vector<std::wstring> ValuesReadOtherwise(const DefinitionElements& entry);
