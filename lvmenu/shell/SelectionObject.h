#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "win/ComPtr.h"
#include "win/Win32Handles.h"

// The shell's own data object for the selected paths, as Explorer hands it to
// IShellExtInit::Initialize.
struct SelectionObject
{
    ComPtr<IDataObject> data;
    ItemIdList folder;            // the items' folder when they share one, else null
    std::vector<std::wstring> paths;  // full paths, in the order given
    std::wstring how;             // for the reader
};

// Items of one folder: that folder's IShellFolder::GetUIObjectOf, as Explorer's view
// does. Items of several folders: CIDLData_CreateFromIDArray over the desktop with the
// items' full ids, as a search-results view holds them, or, where the shell's drop list
// of that object does not name the paths, a plain CF_HDROP object of the full paths.
// False, with `error`, when a path does not name an existing item or the shell refuses.
bool MakeSelectionObject(const std::vector<std::wstring>& paths, SelectionObject& selection, std::wstring& error);
