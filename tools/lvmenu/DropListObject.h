#pragma once

#include <windows.h>
#include <objidl.h>

#include <string>
#include <vector>

#include "win/ComPtr.h"

// A data object that offers nothing but a CF_HDROP list of these full paths, the one
// format the handler reads.
ComPtr<IDataObject> NewDropListObject(const std::vector<std::wstring>& paths);

// The paths of a data object's CF_HDROP list; empty when it offers none.
std::vector<std::wstring> DropListPaths(IDataObject* data);
