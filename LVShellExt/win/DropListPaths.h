#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// Every path of a drop list, in its order, each whole however long, with one
// DragQueryFileW per path: Wine's rescans the list from its start on every call, so a
// second call per path (the length, then the copy) doubles the cost of a selection.
// One buffer serves every path and grows only for one that does not fit; the length is
// asked only when a copy came back full. A path that reads as empty is left out.
//
// False, with `paths` untouched, when the list holds no path. Raises std::bad_alloc
// when the paths cannot be held.
bool ReadDropListPaths(HDROP drop, std::vector<std::wstring>& paths);
