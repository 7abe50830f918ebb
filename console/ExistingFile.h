#pragma once

#include <windows.h>

#include <string>

// Whether a path names a file that is there: a folder of that name is none.
inline bool IsExistingFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
