#pragma once

#include <string>

// A generated ShellMenu.xml for selections of files named fileNNNNN.txt: every other
// entry carries a mask (most match such names, some match none), the rest differ in
// scope and bounds, and every tenth entry is a separator.
struct GeneratedDefinition
{
    std::string xml;
    // Entries that apply to a selection of more than five such files and no folder.
    int applyingEntries = 0;
};

GeneratedDefinition GenerateDefinition(int entries);

// The name of the selected file with this index.
std::wstring SelectedFileName(int index);

// The points in the shell's id count of one right-click: the definition entries
// that apply, the separator behind them, the two fixed entries, and the popup
// entry with its own separator.
int ExpectedIdsUsed(int applyingEntries);

// The sub-commands of the Windows 11 menu for the same: the popup's items alone.
int ExpectedSubCommands(int applyingEntries);
