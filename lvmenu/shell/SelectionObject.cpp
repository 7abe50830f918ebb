/*
 * Turns a list of paths into one IDataObject, with a sentence that tells the reader how it was
 * made. Each path is made full, checked for existence and parsed into an item id list, and the
 * first bad one ends the call. The parents of those lists then decide which kind of data object is
 * built.
 */
#include "shell/SelectionObject.h"

#include "console/ResultText.h"
#include "shellhost/DataObjects.h"
#include "win/FullPath.h"
#include "win/Text.h"
#include "win/WholePath.h"

namespace
{
std::wstring DisplayPath(PCIDLIST_ABSOLUTE folder)
{
    // SHGetPathFromIDListW takes no buffer size and expects room for MAX_PATH characters. It fails
    // for a folder outside the file system, which then gets the substitute text.
    wchar_t path[MAX_PATH] = {};
    return ::SHGetPathFromIDListW(folder, path) ? std::wstring(path) : std::wstring(L"(a folder without a path)");
}
}

// Needs at least one path, since items[0] is read after the loop, and a fresh selection, since the
// paths are appended to it. After false, selection may still hold the paths that came before the
// failing one.
bool MakeSelectionObject(const std::vector<std::wstring>& paths, SelectionObject& selection, std::wstring& error)
{
    std::vector<ItemIdList> items;
    for (const std::wstring& given : paths)
    {
        const std::wstring path = FullPath(given);
        // Asked through the extended-length form, so that a long path that exists is not reported
        // as missing but reaches the length message below.
        if (::GetFileAttributesW(ExtendedLengthPath(path).c_str()) == INVALID_FILE_ATTRIBUTES)
        {
            error = L"no such file or folder: " + path;
            return false;
        }
        ItemIdList item;
        const HRESULT result = ParseItem(path, item);
        // Length is looked at only after parsing has failed, so a long path that the shell does
        // accept goes through. size() leaves out the terminating null: 259 characters still fit in
        // MAX_PATH, 260 do not.
        if (FAILED(result) && path.size() >= MAX_PATH)
        {
            error = path + L" is " + std::to_wstring(path.size()) +
                    L" characters long: the shell names items by paths shorter than MAX_PATH (260 characters), "
                    L"so Explorer shows no menu for it either; select it through a shorter path, for example a "
                    L"drive letter made with subst";
            return false;
        }
        if (FAILED(result))
        {
            error = L"SHParseDisplayName(" + path + L") returned " + ResultText(result);
            return false;
        }
        selection.paths.push_back(path);
        items.push_back(std::move(item));
    }

    // The first item's parent is the yardstick: one item without a parent, or with another one,
    // makes oneFolder false for good. C:\a\x and C:\a\y share a folder; C:\a\x and C:\b\y do not.
    ItemIdList folder = ParentOf(items[0].Get());
    bool oneFolder = static_cast<bool>(folder);
    for (const ItemIdList& item : items)
    {
        const ItemIdList parent = ParentOf(item.Get());
        oneFolder = oneFolder && parent && ::ILIsEqual(parent.Get(), folder.Get());
    }

    const std::wstring count = Counted(static_cast<long long>(items.size()), L"item", L"items");
    if (oneFolder)
    {
        const HRESULT result = FolderDataObject(items, selection.data);
        if (FAILED(result))
        {
            error = L"IShellFolder::GetUIObjectOf returned " + ResultText(result);
            return false;
        }
        selection.how = count + L" of the folder " + DisplayPath(folder.Get()) +
                        L",\n  in the shell's data object from that folder's IShellFolder::GetUIObjectOf";
        // Moved last, because DisplayPath above still reads it; on the routes below,
        // selection.folder is not set.
        selection.folder = std::move(folder);
        return true;
    }

    // Explorer shows items of several folders together only in views such as search
    // results, whose folder is the desktop and whose items carry their full ids.
    if (SUCCEEDED(DesktopDataObject(items, selection.data)) && DropListPaths(selection.data.Get()) == selection.paths)
    {
        // Reached only when the drop list read back equals selection.paths element by element, so
        // order and letter case count too.
        selection.how = count + L" from several folders,\n  in the shell's data object that "
                                L"CIDLData_CreateFromIDArray makes over the desktop with the items' full ids,\n"
                                L"  as a search-results view holds them";
        return true;
    }

    // Wine's shell names only the first level of such ids in the drop list.
    selection.data = DropListSelection(selection.paths);
    selection.how = count + L" from several folders.\n  The shell's data object for them "
                            L"(CIDLData_CreateFromIDArray over the desktop) does not list these paths here,\n"
                            L"  so lvmenu hands over a CF_HDROP list of its own with the full paths, "
                            L"as a search-results view gives it";
    return true;
}
