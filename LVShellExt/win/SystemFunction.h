#pragma once

#include <windows.h>

#include <utility>

#include "win/LastError.h"
#include "win/Win32Handles.h"

// A function of a Windows DLL that is no KnownDLL, taken from System32 alone: a DLL
// named without a path is searched in the program's own folder first, where whoever
// can write there may have put one of the same name. The DLL stays loaded while the
// owner lives. Empty when this Windows lacks the DLL or the function (Windows 7 has
// no Windows Runtime, and without KB2533623 no LOAD_LIBRARY_SEARCH_SYSTEM32 either).
template <class Function>
class SystemFunction
{
public:
    SystemFunction(const wchar_t* library, const char* name) noexcept
        : library_(::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
    {
        if (library_)
            function_ = reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(library_.Get(), name)));
        if (!function_)
            result_ = LastErrorResult();
    }

    explicit operator bool() const noexcept { return function_ != nullptr; }

    // S_OK, or why the DLL or the function could not be had.
    HRESULT Result() const noexcept { return result_; }

    template <class... Arguments>
    decltype(auto) operator()(Arguments&&... arguments) const noexcept
    {
        return function_(std::forward<Arguments>(arguments)...);
    }

private:
    LibraryHandle library_;
    Function* function_ = nullptr;
    HRESULT result_ = S_OK;
};
