/*
 * Looks up the Windows Runtime's functions by name in one library and keeps them as a single set
 * for the process. Callers check Result() before they call through it.
 */
#include "WindowsRuntime.h"

#include "PackageSeams.h"

WindowsRuntime::WindowsRuntime(const wchar_t* library) noexcept
    : initialize(library, "RoInitialize"),
      uninitialize(library, "RoUninitialize"),
      activateInstance(library, "RoActivateInstance"),
      getActivationFactory(library, "RoGetActivationFactory"),
      createString(library, "WindowsCreateString"),
      deleteString(library, "WindowsDeleteString"),
      getStringRawBuffer(library, "WindowsGetStringRawBuffer")
{
}

HRESULT WindowsRuntime::Result() const noexcept
{
    for (HRESULT result : {initialize.Result(), uninitialize.Result(), activateInstance.Result(),
                           getActivationFactory.Result(), createString.Result(), deleteString.Result(),
                           getStringRawBuffer.Result()})
    {
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

const WindowsRuntime& WindowsRuntimeFunctions() noexcept
{
    // A local static is initialised once even when several threads arrive together, and later
    // calls reuse its outcome, failure included.
    static const WindowsRuntime runtime(RuntimeLibrary());
    return runtime;
}
