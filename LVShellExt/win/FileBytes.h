#pragma once

#include <string>

// Reads a whole file, sharing it with writers and deleters; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
