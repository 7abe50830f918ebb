#pragma once

#include <windows.h>

// The linker's symbol at the start of the module's image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

// The module that holds this code: the DLL, or the program that links the same code
// statically. Its resources and version are this code's own.
inline HINSTANCE ThisModule() noexcept
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}
