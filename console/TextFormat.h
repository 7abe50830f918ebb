#pragma once

#include <string>

// The text padded with spaces to at least `width` characters.
std::wstring Padded(const std::wstring& text, size_t width);
