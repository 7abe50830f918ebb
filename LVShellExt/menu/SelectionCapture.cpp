#include "menu/SelectionCapture.h"

#include <shellapi.h>

#include <optional>
#include <utility>

#include "win/DropListPaths.h"
#include "win/ItemArrayPaths.h"
#include "win/Win32Handles.h"
#include "win/WholePath.h"

namespace
{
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

    return ReadDropListPaths(drop, paths) ? S_OK : E_INVALIDARG;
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
    std::vector<std::optional<std::wstring>> named;
    if (FAILED(ReadItemArrayPaths(items, named)) || named.empty())
        return E_INVALIDARG;
    std::vector<std::wstring> whole;
    whole.reserve(named.size());
    for (std::optional<std::wstring>& path : named)
    {
        if (!path)
            return E_FAIL;
        whole.push_back(std::move(*path));
    }
    paths.swap(whole);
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
