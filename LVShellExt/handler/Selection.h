#pragma once

#include <objidl.h>

#include <string>
#include <vector>

// One selected file-system item: its full path as the shell's drop list gave it.
struct SelectedItem
{
    std::wstring path;
};

// The accepted items, in drop-list order; only ever appended to.
using SelectionList = std::vector<SelectedItem>;

// The counters kept beside the list.
struct SelectionCounts
{
    int fileCount;
    int directoryCount;
    int itemCount;
};

// Reads the data object's CF_HDROP list and appends every path that names an existing
// item, counting it as a directory or a file. E_INVALIDARG when the object offers no
// drop list in global memory or the list holds no path; items that cannot be read
// are skipped without a trace.
HRESULT AppendSelectedItems(IDataObject* dataObject, SelectionList& selection, SelectionCounts& counts);
