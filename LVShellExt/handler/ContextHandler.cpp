#include "handler/ContextHandler.h"

#include "win/ComBoundary.h"
#include "win/ThisModule.h"
#include "resource.h"

const QITAB* CLorvaneContextHandler::InterfaceMap() noexcept
{
    static const QITAB map[] = {
        QITABENT(CLorvaneContextHandler, IShellExtInit),
        QITABENT(CLorvaneContextHandler, IContextMenu),
        {},
    };
    return map;
}

CLorvaneContextHandler::CLorvaneContextHandler()
    : menuBitmap(::LoadBitmapW(ThisModule(), MAKEINTRESOURCEW(IDB_MENU_BITMAP))),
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
