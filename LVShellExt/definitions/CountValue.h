#pragma once

#include <climits>
#include <optional>

#include "win/SharedBstr.h"

// What a count reads as when it holds no number: no bound.
inline constexpr int kNoBound = -1;
// The most selected items the handler can count: it counts in signed 32-bit numbers,
// and reads a larger count as this. No selection holds that many items.
inline constexpr int kMostItems = INT_MAX;

// Reads the number at the start of a min or max attribute value: white space, one
// optional sign, then ASCII decimal digits up to the first non-digit (the rest is
// ignored). -1 ("no bound") when no digit was read or the text is null.
// White space is what the C locale calls so: space, \t, \n, \v, \f and \r.
// Values beyond the signed 32-bit range saturate at INT_MAX or INT_MIN.
// Independent of any locale or C runtime state.
int ScanCountValue(const wchar_t* text) noexcept;

// The bound an attribute gives: the number its value starts with, or no bound when the
// element has no such attribute or its value starts with no number.
inline int ReadCountAttribute(const std::optional<SharedBstr>& value) noexcept
{
    return value ? ScanCountValue(value->c_str()) : kNoBound;
}
