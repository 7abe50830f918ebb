#include "handler/Selection.h"

#include <shellapi.h>

#include <iterator>

#include "Win32Handles.h"

HRESULT AppendSelectedItems(IDataObject* dataObject, SelectionList& selection, SelectionCounts& counts)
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

    // Gathered apart and appended at the end, so that running out of memory midway
    // leaves the list and its counters as they were.
    SelectionList accepted;
    SelectionCounts found{0, 0, 0};
    for (UINT index = 0; index < pathCount; ++index)
    {
        // A longer path arrives cut to 259 characters and is judged like any other.
        wchar_t path[MAX_PATH];
        if (::DragQueryFileW(drop, index, path, MAX_PATH) == 0)
            continue;

        const DWORD attributes = ::GetFileAttributesW(path);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;

        accepted.push_back(SelectedItem{path});
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ++found.directoryCount;
        else
            ++found.fileCount;
        ++found.itemCount;
    }

    selection.insert(selection.end(), std::make_move_iterator(accepted.begin()),
                     std::make_move_iterator(accepted.end()));
    counts.fileCount += found.fileCount;
    counts.directoryCount += found.directoryCount;
    counts.itemCount += found.itemCount;
    return S_OK;
}
