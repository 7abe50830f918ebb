/*
 * Compares and trims wide text by ASCII rules alone, and converts between UTF-16 and UTF-8 with
 * the Windows conversion calls. The functions share no state, and the strings they return own
 * their characters, so a view passed in need only last for the call.
 */
#include "win/Text.h"

#include <windows.h>

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) noexcept
{
    // AsciiLower turns one character into one character, so texts of different lengths can never
    // match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

std::wstring Trimmed(std::wstring_view text)
{
    size_t first = 0;
    size_t last = text.size();
    // In text that is all white space, first reaches last here and the result is empty.
    while (first < last && IsAsciiSpace(text[first]))
        ++first;
    while (last > first && IsAsciiSpace(text[last - 1]))
        --last;
    return std::wstring(text.substr(first, last - first));
}

std::wstring TrimmedEnd(std::wstring_view text)
{
    size_t last = text.size();
    while (last > 0 && IsAsciiSpace(text[last - 1]))
        --last;
    return std::wstring(text.substr(0, last));
}

std::string ToUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring FromUtf8(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, nullptr, 0);
    std::wstring text(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, &text[0], size);
    return text;
}
