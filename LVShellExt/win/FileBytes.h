#pragma once

#include <string>

#include "win/Win32Handles.h"

// The file opened for reading and shared in every way, deletion too: an editor that
// holds it open, or renames a saved copy over it just then, does not stop the read.
// Empty when it cannot be opened, with the reason in GetLastError.
FileHandle OpenFileToRead(const wchar_t* path) noexcept;

// Reads a whole file, opened as above; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
