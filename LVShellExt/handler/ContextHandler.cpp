#include "handler/ContextHandler.h"

#include "ComBoundary.h"
#include "Module.h"
#include "resource.h"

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
    SelectionCounts counts{0, 0, 0};
    const HRESULT result = ReadSelection(dataObject, selection, counts);
    if (FAILED(result))
        return result;
    fileCount = counts.fileCount;
    directoryCount = counts.directoryCount;
    itemCount = counts.itemCount;
    return S_OK;
}
