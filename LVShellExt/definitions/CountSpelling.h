#pragma once

#include <optional>
#include <string>

// How a count is written, for lvmenu check's words about one written otherwise than in
// plain digits (CountValue.h says how the handler reads it).

// Sign and decimal digits, nothing more, so that the handler's reading of the leading
// number is the whole of it. White space around the number changes nothing.
bool IsPlainCount(const std::wstring& value);
// The count a value that is not plain was plainly meant as: a number in another base
// (0x10, 0b101), or one with a sign or a unit around it (~20, >= 2, 20 files). None
// when it reads as nothing of the kind (1.5, two, 1,000), or as more than a count holds.
std::optional<int> MeantCount(const std::wstring& value);
