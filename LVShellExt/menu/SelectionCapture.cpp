#include "menu/SelectionCapture.h"

#include <shellapi.h>

#include <utility>

#include "win/ComPtr.h"
#include "win/Win32Handles.h"
#include "win/WholePath.h"

namespace
{
// The drop list's path at `index`, however long; empty when it cannot be read.
std::wstring DroppedPath(HDROP drop, UINT index)
{
    const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
    if (length == 0)
        return {};
    std::wstring path(length + 1, L'\0');
    const UINT copied = ::DragQueryFileW(drop, index, &path[0], length + 1);
    path.resize(copied <= length ? copied : 0);
    return path;
}

// The file-system path of the array's item at `index`; fails for an item without one.
HRESULT FileSystemPathOf(IShellItemArray* items, DWORD index, std::wstring& path)
{
    ComPtr<IShellItem> item;
    HRESULT hr = items->GetItemAt(index, item.Put());
    if (FAILED(hr))
        return hr;
    if (!item)
        return E_UNEXPECTED;
    // A failed call hands out nothing to free: Wine's shell then leaves the text it
    // has already freed in the result.
    LPWSTR text = nullptr;
    hr = item->GetDisplayName(SIGDN_FILESYSPATH, &text);
    if (FAILED(hr))
        return hr;
    const CoTaskMemString name(text);
    if (!name)
        return E_UNEXPECTED;
    path = name.Get();
    return S_OK;
}

// Takes a path that names an existing item into the selection, counted as a
// directory or a file; any other path is skipped.
void AcceptExistingItem(std::wstring path, SelectionList& accepted, SelectionCounts& found)
{
    const DWORD attributes = ::GetFileAttributesW(ExtendedLengthPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;

    accepted.push_back(SelectedItem{std::move(path)});
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        ++found.directoryCount;
    else
        ++found.fileCount;
    ++found.itemCount;
}
}

HRESULT ReadDropList(IDataObject* dataObject, std::vector<std::wstring>& paths)
{
    if (!dataObject)
        return E_INVALIDARG;

    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    StorageMedium medium;
    if (FAILED(dataObject->GetData(&format, medium.Put())))
        return E_INVALIDARG;
    medium.MarkFilled();

    GlobalLockGuard lock(medium.Global());
    const auto drop = static_cast<HDROP>(lock.Get());
    if (!drop)
        return E_INVALIDARG;

    const UINT pathCount = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    if (pathCount == 0)
        return E_INVALIDARG;

    std::vector<std::wstring> read;
    for (UINT index = 0; index < pathCount; ++index)
    {
        std::wstring path = DroppedPath(drop, index);
        if (!path.empty())
            read.push_back(std::move(path));
    }
    paths.swap(read);
    return S_OK;
}

HRESULT ReadSelection(IDataObject* dataObject, SelectionList& selection, SelectionCounts& counts)
{
    std::vector<std::wstring> paths;
    const HRESULT hr = ReadDropList(dataObject, paths);
    if (FAILED(hr))
        return hr;
    // Each call describes its own selection alone: a second Initialize replaces the
    // first one's.
    SelectExistingItems(std::move(paths), selection, counts);
    return S_OK;
}

HRESULT ShellItemPaths(IShellItemArray* items, std::vector<std::wstring>& paths)
{
    DWORD count = 0;
    if (!items || FAILED(items->GetCount(&count)) || count == 0)
        return E_INVALIDARG;

    std::vector<std::wstring> named(count);
    for (DWORD index = 0; index < count; ++index)
    {
        const HRESULT hr = FileSystemPathOf(items, index, named[index]);
        if (FAILED(hr))
            return hr;
    }
    paths.swap(named);
    return S_OK;
}

void SelectExistingItems(std::vector<std::wstring> paths, SelectionList& selection, SelectionCounts& counts)
{
    // Gathered apart and taken over at the end, so that running out of memory midway
    // leaves the list and its counters as they were.
    SelectionList accepted;
    SelectionCounts found{0, 0, 0};
    for (std::wstring& path : paths)
        AcceptExistingItem(std::move(path), accepted, found);
    selection.swap(accepted);
    counts = found;
}
