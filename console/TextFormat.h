#pragma once

#include <string>

// Counted and Quoted, beside the other text helpers: the definition rules' own words use them too.
#include "win/Text.h"

// The text padded with spaces to at least `width` characters.
std::wstring Padded(const std::wstring& text, size_t width);
