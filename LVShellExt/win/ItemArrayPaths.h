#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

// The file-system path of every item of a shell item array, in its order, each as
// GetDisplayName(SIGDN_FILESYSPATH) names it; an empty optional for an item that has
// none (a virtual item such as This PC, or one the array cannot hand out).
//
// Named the way that call names an item, but through each distinct parent folder
// bound once: an item's id list is taken once, parents are told apart by their id
// lists' bytes (Wine's ILIsEqual costs far more than the naming it would save), and
// the bound folder is asked for the child's attributes and parsing name. An item that
// gives no id list, has no parent, or whose parent does not bind is named by
// GetDisplayName itself. Reads only names, never the file system.
//
// E_INVALIDARG without an array; the array's GetCount failure as it came. Raises
// std::bad_alloc when the paths cannot be held.
HRESULT ReadItemArrayPaths(IShellItemArray* items, std::vector<std::optional<std::wstring>>& paths);
