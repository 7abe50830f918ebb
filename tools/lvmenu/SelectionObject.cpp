/*
 * Turns a list of paths into a shell data object, with a text saying how it was made. Each path
 * becomes a full item id list, and the parents of those lists decide the route. Items of one
 * folder get the object from that folder itself. Items of several folders get one built over the
 * desktop, kept only if its drop list names the same paths, and otherwise a drop list object made
 * from the paths.
 */
#include "SelectionObject.h"

#include "DropListObject.h"
#include "ResultText.h"
#include "TextFormat.h"
#include "win/FullPath.h"

namespace
{
// Works on a clone because ILRemoveLastID shortens the list in place. A failed clone comes back as
// an empty holder, which the caller has to test.
ItemIdList ParentOf(PCIDLIST_ABSOLUTE item)
{
    ItemIdList parent(::ILClone(item));
    if (parent)
        ::ILRemoveLastID(parent.Get());
    return parent;
}

std::wstring DisplayPath(PCIDLIST_ABSOLUTE folder)
{
    wchar_t path[MAX_PATH] = {};
    return ::SHGetPathFromIDListW(folder, path) ? std::wstring(path) : std::wstring(L"(a folder without a path)");
}
}

bool MakeSelectionObject(const std::vector<std::wstring>& paths, SelectionObject& selection, std::wstring& error)
{
    std::vector<ItemIdList> items;
    for (const std::wstring& given : paths)
    {
        const std::wstring path = FullPath(given);
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        {
            error = L"no such file or folder: " + path;
            return false;
        }
        ItemIdList item;
        const HRESULT result = ::SHParseDisplayName(path.c_str(), nullptr, item.Put(), 0, nullptr);
        if (FAILED(result) || !item)
        {
            error = L"SHParseDisplayName(" + path + L") returned " + ResultText(result);
            return false;
        }
        // Paths and ids are appended together, so both lists keep the caller's order. A later
        // failure returns false with the earlier paths still in selection.
        selection.paths.push_back(path);
        items.push_back(std::move(item));
    }

    // Needs at least one path: the first item's parent is the one that the others are compared
    // with.
    ItemIdList folder = ParentOf(items[0].Get());
    bool oneFolder = static_cast<bool>(folder);
    for (const ItemIdList& item : items)
    {
        const ItemIdList parent = ParentOf(item.Get());
        oneFolder = oneFolder && parent && ::ILIsEqual(parent.Get(), folder.Get());
    }

    const std::wstring count = Counted(static_cast<long long>(items.size()), L"item", L"items");
    HRESULT result = S_OK;
    if (oneFolder)
    {
        ComPtr<IShellFolder> parent;
        result = ::SHBindToParent(items[0].Get(), IID_IShellFolder, parent.PutVoid(), nullptr);
        if (SUCCEEDED(result))
        {
            std::vector<PCUITEMID_CHILD> children;
            // ILFindLastID returns a pointer into the given list, not a copy, so items must stay
            // alive until GetUIObjectOf returns.
            for (const ItemIdList& item : items)
                children.push_back(::ILFindLastID(item.Get()));
            result = parent->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(),
                                           IID_IDataObject, nullptr, selection.data.PutVoid());
        }
        if (FAILED(result))
        {
            error = L"IShellFolder::GetUIObjectOf returned " + ResultText(result);
            return false;
        }
        selection.how = count + L" of the folder " + DisplayPath(folder.Get()) +
                        L",\n  in the shell's data object from that folder's IShellFolder::GetUIObjectOf";
        selection.folder = std::move(folder);
        return true;
    }

    // Explorer shows items of several folders together only in views such as search
    // results, whose folder is the desktop and whose items carry their full ids.
    ItemIdList desktop;
    result = ::SHGetFolderLocation(nullptr, CSIDL_DESKTOP, nullptr, 0, desktop.Put());
    if (SUCCEEDED(result))
    {
        // Below the desktop an item's full id is its id relative to the desktop.
        std::vector<PCUIDLIST_RELATIVE> fullIds;
        for (const ItemIdList& item : items)
            fullIds.push_back(item.Get());
        result = ::CIDLData_CreateFromIDArray(desktop.Get(), static_cast<UINT>(fullIds.size()), fullIds.data(),
                                              selection.data.Put());
    }
    // A failure of either shell call above is not reported as an error; it leads to the drop list
    // below, just as differing paths do.
    if (SUCCEEDED(result) && DropListPaths(selection.data.Get()) == selection.paths)
    {
        selection.how = count + L" from several folders,\n  in the shell's data object that "
                                L"CIDLData_CreateFromIDArray makes over the desktop with the items' full ids,\n"
                                L"  as a search-results view holds them";
        return true;
    }

    // Wine's shell names only the first level of such ids in the drop list.
    selection.data = NewDropListObject(selection.paths);
    selection.how = count + L" from several folders.\n  The shell's data object for them "
                            L"(CIDLData_CreateFromIDArray over the desktop) does not list these paths here,\n"
                            L"  so lvmenu hands over a CF_HDROP list of its own with the full paths, "
                            L"as a search-results view gives it";
    return true;
}
