#include "handler/ContextHandler.h"

#include <shellapi.h>

#include "ComBoundary.h"
#include "Module.h"
#include "resource.h"

namespace
{
constexpr UINT kNoCommandOffset = 0xFFFFFFFF;
}

const InterfaceMapEntry* CLorvaneContextHandler::InterfaceMap() noexcept
{
    static const InterfaceMapEntry map[] = {
        {&IID_IShellExtInit, FaceOffset<CLorvaneContextHandler, IShellExtInit>()},
        {&IID_IContextMenu, FaceOffset<CLorvaneContextHandler, IContextMenu>()},
        {nullptr, 0},
    };
    return map;
}

CLorvaneContextHandler::CLorvaneContextHandler()
    : menuBitmap(::LoadBitmapW(Module().Instance(), MAKEINTRESOURCEW(IDB_MENU_BITMAP))),
      menuEditorCommandId(kNoCommandOffset),
      aboutCommandId(kNoCommandOffset)
{
}

STDMETHODIMP CLorvaneContextHandler::Initialize(PCIDLIST_ABSOLUTE, IDataObject* pdtobj, HKEY)
{
    return GuardedCall([&] { return CaptureSelection(pdtobj); });
}

HRESULT CLorvaneContextHandler::CaptureSelection(IDataObject* dataObject)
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

    for (UINT index = 0; index < pathCount; ++index)
    {
        // A longer path arrives cut to 259 characters and is judged like any other.
        wchar_t path[MAX_PATH];
        if (::DragQueryFileW(drop, index, path, MAX_PATH) == 0)
            continue;

        const DWORD attributes = ::GetFileAttributesW(path);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;

        selection.push_back(SelectedItem{path});
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ++directoryCount;
        else
            ++fileCount;
        ++itemCount;
    }
    return S_OK;
}
