#pragma once

#include <windows.h>

// The version Windows really is: RtlGetVersion answers without the compatibility
// shims that GetVersionEx applies to programs without a manifest. All 0 when ntdll
// does not say.
struct WindowsVersion
{
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
};

WindowsVersion ReadWindowsVersion();

// The first build of Windows 11, whose first context menu holds only packaged commands.
inline constexpr DWORD kWindows11Build = 22000;
