#pragma once

#include <windows.h>

// 64-bit Windows keeps two views of HKLM\SOFTWARE and of the class registrations:
// one for its 64-bit programs, one for its 32-bit programs. A process sees its own
// unless it names the other with one of these flags.

// The view of this process's other architecture; 0 on 32-bit Windows, which has one.
inline REGSAM OtherRegistryView()
{
    if (sizeof(void*) == 8)
        return KEY_WOW64_32KEY;
    BOOL wow64 = FALSE;
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64 ? KEY_WOW64_64KEY : 0;
}
