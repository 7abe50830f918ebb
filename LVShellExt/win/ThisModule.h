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

// The full path of that module's file, however long; empty when it cannot be read.
std::wstring ThisModulePath();
