/*
 * Joins paths and puts long ones into extended-length form, working on the text alone without
 * looking at the disk.
 */
#include "win/WholePath.h"

#include <shlwapi.h>

bool AppendWholePath(wchar_t (&path)[MAX_PATH], const wchar_t* more) noexcept
{
    size_t folderLength = ::lstrlenW(path);
    while (folderLength > 0 && path[folderLength - 1] == L'\\')
        --folderLength;
    while (*more == L'\\')
        ++more;
    // The 1 counts the joining backslash. A sum of 259 still fits, leaving the last place for the
    // terminator.
    const size_t joinedLength = folderLength + 1 + ::lstrlenW(more);
    if (joinedLength >= MAX_PATH)
        return false;

    // Joined in a copy, so that a failing PathAppendW leaves the caller's path as it was.
    wchar_t joined[MAX_PATH];
    ::lstrcpynW(joined, path, MAX_PATH);
    if (!::PathAppendW(joined, more))
        return false;
    ::lstrcpynW(path, joined, MAX_PATH);
    return true;
}

std::wstring JoinedPath(const std::wstring& folder, const std::wstring& name)
{
    return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

std::wstring ExtendedLengthPath(const std::wstring& path)
{
    if (path.size() < MAX_PATH || path.compare(0, 4, L"\\\\?\\") == 0)
        return path;
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\')
        return L"\\\\?\\" + path;
    // The two leading backslashes give way to the prefix: "\\server\share" becomes
    // "\\?\UNC\server\share".
    if (path.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return path;
}
