#pragma once

#include <string>
#include <vector>

// One selected file-system item: its full path as the shell's drop list gave it.
struct SelectedItem
{
    std::wstring path;
};

// The accepted items, in drop-list order.
using SelectionList = std::vector<SelectedItem>;

// The counters kept beside the list.
struct SelectionCounts
{
    int fileCount;
    int directoryCount;
    int itemCount;
};
