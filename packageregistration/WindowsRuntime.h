#pragma once

#include <windows.h>
#include <roapi.h>
#include <winstring.h>

#include "win/SystemFunction.h"

// The Windows Runtime's functions that the registration calls, taken from System32 when
// first needed rather than imported: Windows 7 has none, and lvpackage and lvmenu must
// start there too.
struct WindowsRuntime
{
    explicit WindowsRuntime(const wchar_t* library) noexcept;

    // S_OK when every function is there, or why the first missing one is not.
    HRESULT Result() const noexcept;

    SystemFunction<decltype(::RoInitialize)> initialize;
    SystemFunction<decltype(::RoUninitialize)> uninitialize;
    SystemFunction<decltype(::RoActivateInstance)> activateInstance;
    SystemFunction<decltype(::RoGetActivationFactory)> getActivationFactory;
    SystemFunction<decltype(::WindowsCreateString)> createString;
    SystemFunction<decltype(::WindowsDeleteString)> deleteString;
    SystemFunction<decltype(::WindowsGetStringRawBuffer)> getStringRawBuffer;
};

// The process's one set, loaded at the first call; its Result() tells whether this
// Windows has them.
const WindowsRuntime& WindowsRuntimeFunctions() noexcept;
