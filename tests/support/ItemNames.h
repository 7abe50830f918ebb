#pragma once

#include <string>

// How a case names the items it selects: a name ending in a backslash is a folder,
// one with a drive's colon a path taken as it stands.
inline bool NamesFolder(const std::wstring& name)
{
    return !name.empty() && name.back() == L'\\';
}

inline bool NamesWholePath(const std::wstring& name)
{
    return name.find(L':') != std::wstring::npos;
}
