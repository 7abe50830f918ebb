#include "definitions/CountSpelling.h"

#include <windows.h>

#include <string_view>

#include "definitions/CountValue.h"
#include "win/Text.h"

namespace
{
// The value of a digit in bases up to 16; -1 for any other character.
int DigitValue(wchar_t c)
{
    if (IsAsciiDigit(c))
        return c - L'0';
    const wchar_t lower = AsciiLower(c);
    return lower >= L'a' && lower <= L'f' ? lower - L'a' + 10 : -1;
}
}

bool IsPlainCount(const std::wstring& value)
{
    const std::wstring text = Trimmed(value);
    size_t i = text.empty() || (text[0] != L'+' && text[0] != L'-') ? 0 : 1;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
    {
        if (!IsAsciiDigit(text[i]))
            return false;
    }
    return true;
}

std::optional<int> MeantCount(const std::wstring& value)
{
    const std::wstring text = Trimmed(value);
    long long number = 0;
    if (text.size() > 2 && text[0] == L'0' && std::wstring_view(L"xXbB").find(text[1]) != std::wstring_view::npos)
    {
        const int base = AsciiLower(text[1]) == L'x' ? 16 : 2;
        for (size_t i = 2; i < text.size(); ++i)
        {
            const int digit = DigitValue(text[i]);
            if (digit < 0 || digit >= base || (number = number * base + digit) > kMostItems)
                return std::nullopt;
        }
        return static_cast<int>(number);
    }

    const size_t first = text.find_first_of(L"0123456789");
    if (first == std::wstring::npos)
        return std::nullopt;
    size_t end = first;
    for (; end < text.size() && IsAsciiDigit(text[end]); ++end)
    {
        if ((number = number * 10 + (text[end] - L'0')) > kMostItems)
            return std::nullopt;
    }
    // Signs alone before the digits (not a minus: no count is negative), a word alone after them.
    for (size_t i = 0; i < first; ++i)
    {
        if (!IsAsciiSpace(text[i]) && std::wstring_view(L"+~<>=\u2264\u2265").find(text[i]) == std::wstring_view::npos)
            return std::nullopt;
    }
    for (size_t i = end; i < text.size(); ++i)
    {
        if (!IsAsciiSpace(text[i]) && !::IsCharAlphaW(text[i]))
            return std::nullopt;
    }
    return static_cast<int>(number);
}
