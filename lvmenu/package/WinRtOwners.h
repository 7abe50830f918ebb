#pragma once

#include <windows.h>
#include <roapi.h>
#include <winstring.h>

#include <string>

#include "win/Win32Handles.h"

// Owners for the Windows Runtime's own handles: an HSTRING, and the thread's
// initialisation of the Runtime.

// One HSTRING, deleted when the owner goes. A null HSTRING is the empty string.
using HString = UniqueHandle<NullHandleTraits<HSTRING, &::WindowsDeleteString>>;

// A copy of the text; `result` tells whether it could be made.
inline HString MakeHString(const std::wstring& text, HRESULT& result) noexcept
{
    HString made;
    result = ::WindowsCreateString(text.c_str(), static_cast<UINT32>(text.size()), made.Put());
    return made;
}

inline std::wstring HStringText(HSTRING string)
{
    UINT32 length = 0;
    const wchar_t* buffer = ::WindowsGetStringRawBuffer(string, &length);
    return std::wstring(buffer, length);
}

// The calling thread in the Runtime's multithreaded apartment, left when the owner
// goes: the package manager completes its operations on threads of its own, which a
// waiting thread of the same apartment need not pump messages for.
class RuntimeApartment
{
public:
    RuntimeApartment() noexcept : result_(::RoInitialize(RO_INIT_MULTITHREADED)) {}
    ~RuntimeApartment()
    {
        if (SUCCEEDED(result_))
            ::RoUninitialize();
    }
    RuntimeApartment(const RuntimeApartment&) = delete;
    RuntimeApartment& operator=(const RuntimeApartment&) = delete;

    HRESULT Result() const noexcept { return result_; }

private:
    HRESULT result_;
};
