#pragma once

#include <objidl.h>

#include "definitions/Selection.h"

// Reads the data object's CF_HDROP list into a fresh selection: every path, taken
// whole, that names an existing item, counted as a directory or a file. E_INVALIDARG,
// with `selection` and `counts` untouched, when the object offers no drop list in
// global memory or the list holds no path; items that cannot be read are skipped
// without a trace.
HRESULT ReadSelection(IDataObject* dataObject, SelectionList& selection, SelectionCounts& counts);
