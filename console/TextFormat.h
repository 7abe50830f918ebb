#pragma once

#include <string>

// A count with its noun, singular or plural: "1 file", "3 files".
std::wstring Counted(long long count, const wchar_t* singular, const wchar_t* plural);

// Text between double quotes, as it appears in the menu.
std::wstring Quoted(const std::wstring& text);

// The text padded with spaces to at least `width` characters.
std::wstring Padded(const std::wstring& text, size_t width);
