#include "registration/ClassRegistration.h"

HRESULT UpdateHandlerRegistry(bool)
{
    return E_NOTIMPL;
}
