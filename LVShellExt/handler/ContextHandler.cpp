#include "handler/ContextHandler.h"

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
    SelectionCounts counts{fileCount, directoryCount, itemCount};
    const HRESULT result = AppendSelectedItems(dataObject, selection, counts);
    fileCount = counts.fileCount;
    directoryCount = counts.directoryCount;
    itemCount = counts.itemCount;
    return result;
}
