#include "definitions/FileMask.h"

namespace
{
constexpr wchar_t kStar = L'*';
constexpr wchar_t kAnyOne = L'?';

bool Matches(wchar_t maskChar, wchar_t nameChar) noexcept
{
    return maskChar == nameChar || maskChar == kAnyOne;
}
}

bool MatchFileMask(const wchar_t* mask, const wchar_t* name) noexcept
{
    const wchar_t* m = mask ? mask : L"";
    const wchar_t* n = name ? name : L"";

    // Up to the first star the mask must match character for character; the mask's
    // terminator matches no name character, so a shorter mask fails here.
    for (; *n != L'\0' && *m != kStar; ++m, ++n)
    {
        if (!Matches(*m, *n))
            return false;
    }

    if (*n != L'\0')
    {
        // Here *m is a star. Only the latest star is ever retried: letting it take one
        // more name character is enough for masks of literals, '?' and '*'.
        const wchar_t* restartMask = m;
        const wchar_t* retryName = n;
        while (*n != L'\0')
        {
            if (*m == kStar)
            {
                ++m;
                if (*m == L'\0')
                    return true;
                restartMask = m;
                retryName = n + 1;
            }
            else if (Matches(*m, *n))
            {
                ++m;
                ++n;
            }
            else
            {
                m = restartMask;
                n = retryName++;
            }
        }
    }

    while (*m == kStar)
        ++m;
    return *m == L'\0';
}

const wchar_t* FileNamePart(const wchar_t* path) noexcept
{
    if (!path)
        return L"";
    const wchar_t* part = path;
    for (const wchar_t* c = path; *c != L'\0'; ++c)
    {
        if (*c == L'\\')
            part = c + 1;
    }
    return part;
}

const wchar_t* FileNamePart(const std::wstring& path) noexcept
{
    const size_t backslash = path.rfind(L'\\');
    return path.c_str() + (backslash == std::wstring::npos ? 0 : backslash + 1);
}
