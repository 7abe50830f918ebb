#pragma once

#include <windows.h>

// The calling thread's last error as an HRESULT, for a call that failed; a call that
// failed without setting one still gives a failure.
inline HRESULT LastErrorResult() noexcept
{
    const DWORD error = ::GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}
