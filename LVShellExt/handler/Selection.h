#pragma once

#include <objidl.h>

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

// Reads the data object's CF_HDROP list into a fresh selection: every path, taken
// whole, that names an existing item, counted as a directory or a file. E_INVALIDARG,
// with `selection` and `counts` untouched, when the object offers no drop list in
// global memory or the list holds no path; items that cannot be read are skipped
// without a trace.
HRESULT ReadSelection(IDataObject* dataObject, SelectionList& selection, SelectionCounts& counts);
