#pragma once

#include <string>

// The absolute form of a path the user gave, against the current folder, as the
// loader and the shell name it; the path as given when it cannot be formed.
std::wstring FullPath(const std::wstring& path);
