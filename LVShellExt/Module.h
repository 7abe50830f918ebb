#pragma once

#include <windows.h>

class CRegistrar;

// The DLL's one module object: the lock count behind DllCanUnloadNow and the
// module's own instance handle for its resources.
class CLVShellExtModule
{
public:
    LONG Lock() noexcept { return ::InterlockedIncrement(&lockCount_); }
    LONG Unlock() noexcept { return ::InterlockedDecrement(&lockCount_); }
    LONG GetLockCount() const noexcept { return lockCount_; }

    // The module that holds this code, not the one DllMain was told about:
    // both are the same for the DLL, and the test programs link the code statically.
    HINSTANCE Instance() const noexcept;

    // Pins the module for the rest of the process; called wherever the DLL catches an
    // exception. The runtime's per-thread exception state takes a TLS index at the
    // first throw of a load and never gives it back: a DLL that stays loaded from its
    // first fault on holds that one index instead of losing one per load.
    void StayLoadedAfterThrow() const noexcept;

    // The replacements every registry script of the module receives: APPID.
    HRESULT AddCommonReplacements(CRegistrar& registrar) const;

private:
    volatile LONG lockCount_ = 0;
};

CLVShellExtModule& Module() noexcept;
