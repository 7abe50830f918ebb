#pragma once

#include <vector>

#include "win/SharedBstr.h"

// What one inserted definition entry said; the table index is its command offset.
struct MenuCommand
{
    SharedBstr name;
    SharedBstr target;
    SharedBstr arguments;
    SharedBstr help;
    SharedBstr mask;
    SharedBstr scope;
    int minCount = -1;
    int maxCount = -1;
    int isSeparator = 0;
};

// Records are only appended; the k-th belongs to command offset k.
using CommandTable = std::vector<MenuCommand>;

// The record at a command offset, or null when the table has none there.
const MenuCommand* FindCommand(const CommandTable& commands, UINT offset) noexcept;

// The help line the shell shows for the record's item, or null when it has none.
const wchar_t* HelpLineOf(const MenuCommand& command) noexcept;
