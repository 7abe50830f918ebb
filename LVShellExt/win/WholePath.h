#pragma once

#include <windows.h>

#include <string>

// Joins `more` to the path with exactly one backslash between them, as PathAppendW
// does, but only when the whole result fits: a cut path must never be taken for the
// file it would have named. False, with the path unchanged, when it would not fit.
bool AppendWholePath(wchar_t (&path)[MAX_PATH], const wchar_t* more) noexcept;

// The folder and the name with one backslash between them; a folder that is empty or
// ends in one (a drive's root, "D:\\") takes the name as it is.
std::wstring JoinedPath(const std::wstring& folder, const std::wstring& name);

// The form of an absolute path that the file functions take beyond MAX_PATH:
// "\\?\C:\..." or "\\?\UNC\server\share\...". Shorter paths, relative ones and
// those already in that form come back unchanged.
std::wstring ExtendedLengthPath(const std::wstring& path);
