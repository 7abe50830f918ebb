#include "ComBoundary.h"
#include "handler/ContextHandler.h"

STDMETHODIMP CLorvaneContextHandler::GetCommandString(UINT_PTR, UINT, UINT*, CHAR*, UINT)
{
    return E_INVALIDARG;
}

const wchar_t* CLorvaneContextHandler::HelpTextFor(UINT) const noexcept
{
    return nullptr;
}
