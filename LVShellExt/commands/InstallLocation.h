#pragma once

#include <windows.h>

// Joins a file name to the installation directory that the product's installer
// recorded under HKLM\SOFTWARE\Kestrane Software\Lorvane, value InstallLocation.
// Reads the registry afresh on every call. False, with an empty path, when the key
// or value is missing, unreadable or empty, or when the value or the joined path
// would not fit whole into MAX_PATH characters: a cut path is never handed out.
bool LocateInstalledFile(const wchar_t* fileName, wchar_t (&path)[MAX_PATH]) noexcept;
