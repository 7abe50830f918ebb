#pragma once

#include <string>
#include <string_view>

// Small text helpers. The letter case and white space here are ASCII's alone, as the
// handler's names and the formats it reads use them.

// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool IsAsciiSpace(wchar_t c) noexcept
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// A to Z as a to z; every other character as it is.
constexpr wchar_t AsciiLower(wchar_t c) noexcept
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// 0 to 9, and no other digit of any script.
constexpr bool IsAsciiDigit(wchar_t c) noexcept
{
    return c >= L'0' && c <= L'9';
}

// Equal apart from the letter case of A to Z.
bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) noexcept;

// The text without the white space around it.
std::wstring Trimmed(std::wstring_view text);
// The text without the white space that ends it, such as a message's line break.
std::wstring TrimmedEnd(std::wstring_view text);

// A count with its noun, singular or plural: "1 file", "3 files".
inline std::wstring Counted(long long count, const wchar_t* singular, const wchar_t* plural)
{
    return std::to_wstring(count) + L" " + (count == 1 ? singular : plural);
}

// Text between double quotes, as messages show a value or a menu text.
inline std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

// UTF-16 to UTF-8 and back; a character that does not convert becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);
