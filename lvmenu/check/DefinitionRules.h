#pragma once

#include <string>
#include <vector>

#include "check/DefinitionElements.h"
#include "check/Finding.h"

// What a definition file holds that the handler ignores, or reads otherwise than a
// person reading the file would expect, and what it does hold.
struct DefinitionReport
{
    std::vector<Finding> findings; // ordered by line
    int menuItems = 0;
    int separators = 0;
};

// The elements whose text is an entry value: name, target, arguments, help, mask, scope.
bool IsEntryValueName(const std::wstring& name);

// Checks a loaded document; `elements` is in document order, as DefinitionElements says.
DefinitionReport CheckDefinition(const DefinitionElements& elements);
