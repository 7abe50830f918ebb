#pragma once

#include <windows.h>

#include <string>

// The linker's symbol at the start of the module's image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

// The module that holds this code: the DLL, or the program that links the same code
// statically. Its resources and version are this code's own.
inline HINSTANCE ThisModule() noexcept
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

// The whole path of a module's file, however long: a cut path would name a file
// that is not there.
HRESULT ModulePath(HMODULE module, std::wstring& path);

// Pins the module for the rest of the process; called wherever the DLL catches an
// exception. The runtime's per-thread exception state takes a TLS index at the
// first throw of a load and never gives it back: a DLL that stays loaded from its
// first fault on holds that one index instead of losing one per load.
inline void StayLoadedAfterThrow() noexcept
{
    HMODULE pinned = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                         reinterpret_cast<LPCWSTR>(ThisModule()), &pinned);
}
