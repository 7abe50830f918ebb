#pragma once

#include <windows.h>

// Joins `more` to the path with exactly one backslash between them, as PathAppendW
// does, but only when the whole result fits: a cut path must never be taken for the
// file it would have named. False, with the path unchanged, when it would not fit.
bool AppendWholePath(wchar_t (&path)[MAX_PATH], const wchar_t* more) noexcept;
