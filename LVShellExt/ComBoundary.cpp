#include "ComBoundary.h"

#include <new>

#include "Module.h"
#include "xml/ComError.h"

HRESULT CurrentExceptionToHResult() noexcept
{
    Module().StayLoadedAfterThrow();
    try
    {
        throw;
    }
    catch (const ComError& error)
    {
        return FAILED(error.Error()) ? error.Error() : E_FAIL;
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (...)
    {
        return E_FAIL;
    }
}
