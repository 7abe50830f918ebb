#pragma once

#include <windows.h>

// The fixed part of a file's version resource. False when the file has none, or this
// Windows' version.dll cannot be had.
bool ReadFileVersion(const wchar_t* path, VS_FIXEDFILEINFO& version) noexcept;
