#pragma once

// Tests one file name against a wildcard mask: '*' stands for any run of characters,
// '?' for exactly one, every other character for itself (exact 16-bit code units, so
// letter case counts). The whole name must match the whole mask. A null mask or name
// reads as empty. Allocates nothing; work grows at most with the product of the lengths.
bool MatchFileMask(const wchar_t* mask, const wchar_t* name) noexcept;
