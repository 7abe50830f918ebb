#pragma once

#include <windows.h>

#include <string>

#include "WindowsRuntime.h"
#include "win/Win32Handles.h"

// Owners for the Windows Runtime's own handles: an HSTRING, and the thread's
// initialisation of the Runtime.

// Only a Runtime that is there makes an HSTRING, so one that is held can be deleted.
inline void DeleteHString(HSTRING string) noexcept
{
    WindowsRuntimeFunctions().deleteString(string);
}

// One HSTRING, deleted when the owner goes. A null HSTRING is the empty string.
using HString = UniqueHandle<NullHandleTraits<HSTRING, &DeleteHString>>;

// A copy of the text; `result` tells whether it could be made.
inline HString MakeHString(const std::wstring& text, HRESULT& result) noexcept
{
    HString made;
    const WindowsRuntime& runtime = WindowsRuntimeFunctions();
    result = runtime.Result();
    if (SUCCEEDED(result))
        result = runtime.createString(text.c_str(), static_cast<UINT32>(text.size()), made.Put());
    return made;
}

inline std::wstring HStringText(HSTRING string)
{
    if (!string)
        return {};
    UINT32 length = 0;
    const wchar_t* buffer = WindowsRuntimeFunctions().getStringRawBuffer(string, &length);
    return std::wstring(buffer, length);
}

// The calling thread in the Runtime's multithreaded apartment, left when the owner
// goes: the package manager completes its operations on threads of its own, which a
// waiting thread of the same apartment need not pump messages for. The Runtime's
// functions are there: the caller has checked their Result().
class RuntimeApartment
{
public:
    explicit RuntimeApartment(const WindowsRuntime& runtime) noexcept
        : runtime_(runtime), result_(runtime.initialize(RO_INIT_MULTITHREADED))
    {
    }
    ~RuntimeApartment()
    {
        if (SUCCEEDED(result_))
            runtime_.uninitialize();
    }
    RuntimeApartment(const RuntimeApartment&) = delete;
    RuntimeApartment& operator=(const RuntimeApartment&) = delete;

    HRESULT Result() const noexcept { return result_; }

private:
    const WindowsRuntime& runtime_;
    HRESULT result_;
};
