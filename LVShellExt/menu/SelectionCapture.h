#pragma once

#include <objidl.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "definitions/Selection.h"

// The selection both menus judge their entries against. Paths are taken whole:
// a path cut to MAX_PATH may name the item's folder or another item, and a script
// would then run over what the user never selected. An item counts as a directory
// or a file by its attributes; one whose attributes cannot be read is skipped
// without a trace.

// The paths of the data object's CF_HDROP list, in its order, each whole; a path that
// cannot be read is left out. E_INVALIDARG, with `paths` untouched, when the object
// offers no drop list in global memory or the list holds no path.
HRESULT ReadDropList(IDataObject* dataObject, std::vector<std::wstring>& paths);

// Reads the data object's CF_HDROP list into a fresh selection. E_INVALIDARG, with
// `selection` and `counts` untouched, when the object offers no drop list in global
// memory or the list holds no path.
HRESULT ReadSelection(IDataObject* dataObject, SelectionList& selection, SelectionCounts& counts);

// The file-system path of every item of a shell item array, in its order. Fails, with
// `paths` untouched, when there is no array or it holds no item (E_INVALIDARG), or
// when an item cannot be had or has no file-system path (a virtual item, a zip
// folder's): no script can be handed such an item, and the classic handler is given
// no drop list for it. Reads only the items' names, never the file system.
HRESULT ShellItemPaths(IShellItemArray* items, std::vector<std::wstring>& paths);

// A fresh selection of the paths that name existing items, in their order.
void SelectExistingItems(std::vector<std::wstring> paths, SelectionList& selection, SelectionCounts& counts);
