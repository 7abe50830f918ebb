#include "ComBoundary.h"
#include "handler/ContextHandler.h"

STDMETHODIMP CLorvaneContextHandler::InvokeCommand(CMINVOKECOMMANDINFO* pici)
{
    return GuardedCall([&] { return pici ? DispatchCommand(*pici) : E_INVALIDARG; });
}

HRESULT CLorvaneContextHandler::DispatchCommand(const CMINVOKECOMMANDINFO&)
{
    return E_INVALIDARG;
}

void CLorvaneContextHandler::RunScriptRequest(const MenuCommand&) {}

int CLorvaneContextHandler::WriteFileList()
{
    return 1;
}
