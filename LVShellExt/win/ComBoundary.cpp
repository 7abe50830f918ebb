#include "win/ComBoundary.h"

#include <new>

#include "win/ComError.h"
#include "win/ThisModule.h"

HRESULT CurrentExceptionToHResult() noexcept
{
    StayLoadedAfterThrow();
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
