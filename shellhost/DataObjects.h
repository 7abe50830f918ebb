#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "win/ComPtr.h"
#include "win/Win32Handles.h"

// The data objects a handler is given in IShellExtInit::Initialize.

// The shell's full id of an existing file or folder.
HRESULT ParseItem(const std::wstring& path, ItemIdList& item) noexcept;

// The id of the folder that holds an item; null when the id cannot be copied.
ItemIdList ParentOf(PCIDLIST_ABSOLUTE item) noexcept;

// The shell's own data object for items of one folder, from that folder's
// IShellFolder::GetUIObjectOf, as Explorer's view hands it over. The folder is the
// first item's; the others are taken to share it.
HRESULT FolderDataObject(const std::vector<ItemIdList>& items, ComPtr<IDataObject>& data);

// The shell's data object for items of several folders: CIDLData_CreateFromIDArray
// over the desktop with the items' full ids, as a search-results view holds them.
HRESULT DesktopDataObject(const std::vector<ItemIdList>& items, ComPtr<IDataObject>& data);

// The folder data object for paths of one folder; null when a path names no item or
// the shell refuses.
ComPtr<IDataObject> ShellSelection(const std::vector<std::wstring>& paths);

// What a hand-made drop list does, for selections the shell never produces.
struct DropListOptions
{
    bool offerDropList = true;  // false: CF_HDROP is refused
    bool nullMemory = false;    // true: GetData succeeds with a null HGLOBAL
    LONG* releases = nullptr;   // counts the ReleaseStgMedium calls on what GetData handed out
};

// A hand-made data object that offers nothing but a CF_HDROP list of exactly these
// paths, however long: the one format the handler reads.
ComPtr<IDataObject> DropListSelection(const std::vector<std::wstring>& paths, DropListOptions options = {});

// The paths of a data object's CF_HDROP list; empty when it offers none.
std::vector<std::wstring> DropListPaths(IDataObject* data);
