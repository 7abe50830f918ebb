#pragma once

#include <algorithm>
#include <string>
#include <vector>

// One selected file-system item: its full path as the shell's drop list gave it.
struct SelectedItem
{
    std::wstring path;
};

// The accepted items, in drop-list order.
using SelectionList = std::vector<SelectedItem>;

// Whether two selections hold the same paths in the same order.
inline bool SameItems(const SelectionList& a, const SelectionList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SelectedItem& x, const SelectedItem& y) { return x.path == y.path; });
}

// The counters kept beside the list.
struct SelectionCounts
{
    int fileCount;
    int directoryCount;
    int itemCount;
};
