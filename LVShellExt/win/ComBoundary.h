#pragma once

#include <windows.h>

// Turns the exception in flight into the HRESULT a COM method returns.
// Call only from inside a catch block.
HRESULT CurrentExceptionToHResult() noexcept;

// Runs the body of a COM method or export so that no exception leaves it.
template <class Body>
HRESULT GuardedCall(Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (...)
    {
        return CurrentExceptionToHResult();
    }
}
