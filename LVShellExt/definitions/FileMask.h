#pragma once

#include <string>

// Tests one file name against a wildcard mask: '*' stands for any run of characters,
// '?' for exactly one, every other character for itself (exact 16-bit code units, so
// letter case counts). The whole name must match the whole mask. A null mask or name
// reads as empty. Allocates nothing; work grows at most with the product of the lengths.
bool MatchFileMask(const wchar_t* mask, const wchar_t* name) noexcept;

// The name a mask is tested against: the text after the last backslash of a path, the
// whole path when it holds none, empty when it ends in one (a drive root) or is null.
// Forward slashes are ordinary characters.
const wchar_t* FileNamePart(const wchar_t* path) noexcept;
// The same part of a path whose length is known, found from its end: the mask test
// takes it once per entry and item, and paths are much longer than their names.
const wchar_t* FileNamePart(const std::wstring& path) noexcept;
