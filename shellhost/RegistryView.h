#pragma once

#include <windows.h>

// 64-bit Windows keeps two views of HKLM\SOFTWARE and of the class registrations:
// one for its 64-bit programs, one for its 32-bit programs. A process sees its own
// unless it names the other with one of these flags.

// Whether this Windows runs 64-bit programs, whatever this process is.
inline bool WindowsIs64Bit()
{
    if (sizeof(void*) == 8)
        return true;
    BOOL wow64 = FALSE;
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

// The view of this process's other architecture; 0 on 32-bit Windows, which has one.
inline REGSAM OtherRegistryView()
{
    if (!WindowsIs64Bit())
        return 0;
    return sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

// The reg.exe switch that names this process's own view.
inline const wchar_t* OwnRegSwitch()
{
    return sizeof(void*) == 8 ? L"/reg:64" : L"/reg:32";
}
