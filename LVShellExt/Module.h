#pragma once

#include <windows.h>

// The DLL's one module object: the lock count behind DllCanUnloadNow. Every live
// object and every outside hold on a class object or a LockServer counts.
class CLVShellExtModule
{
public:
    LONG Lock() noexcept { return ::InterlockedIncrement(&lockCount_); }
    LONG Unlock() noexcept { return ::InterlockedDecrement(&lockCount_); }
    LONG GetLockCount() const noexcept { return lockCount_; }

private:
    volatile LONG lockCount_ = 0;
};

inline CLVShellExtModule& Module() noexcept
{
    static CLVShellExtModule module;
    return module;
}
