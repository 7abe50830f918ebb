#pragma once

#include <windows.h>

// What the installation lookup found.
enum class InstallLookup
{
    Found,
    NoProductKey,      // HKLM\SOFTWARE\Kestrane Software\Lorvane cannot be opened
    NoInstallLocation, // the value is missing or cannot be read
    Unusable,          // the value is empty, or it or the joined path does not fit MAX_PATH
};

// Joins a file name to the installation directory that the product's installer
// recorded under HKLM\SOFTWARE\Kestrane Software\Lorvane, value InstallLocation:
// in the module's own registry view and, for the 64-bit module, then in the 32-bit
// view. Reads the registry afresh on every call; when no view has a usable value,
// the result says how far the furthest got. Anything but Found leaves an empty path:
// a cut path is never handed out.
InstallLookup LookUpInstalledFile(const wchar_t* fileName, wchar_t (&path)[MAX_PATH]) noexcept;
