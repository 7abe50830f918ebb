#include "check/CommonFaults.h"

#include <windows.h>

namespace
{
bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether the & at `at` starts &name;, &#digits; or &#xhex;.
bool StartsReference(const std::string& bytes, size_t at)
{
    size_t i = at + 1;
    if (i < bytes.size() && bytes[i] == '#')
    {
        ++i;
        const bool hex = i < bytes.size() && bytes[i] == 'x';
        if (hex)
            ++i;
        const size_t digits = i;
        while (i < bytes.size() && (hex ? IsHexDigit(bytes[i]) : (bytes[i] >= '0' && bytes[i] <= '9')))
            ++i;
        return i > digits && i < bytes.size() && bytes[i] == ';';
    }
    if (i >= bytes.size() || !IsNameStart(bytes[i]))
        return false;
    while (i < bytes.size() && IsNameChar(bytes[i]))
        ++i;
    return i < bytes.size() && bytes[i] == ';';
}

// CDATA sections and comments may hold a bare &.
size_t SkipLiteral(const std::string& bytes, size_t at)
{
    for (const auto& [open, close] : {std::pair<const char*, const char*>{"<![CDATA[", "]]>"}, {"<!--", "-->"}})
    {
        if (bytes.compare(at, std::char_traits<char>::length(open), open) == 0)
        {
            const size_t end = bytes.find(close, at);
            return end == std::string::npos ? bytes.size() : end + std::char_traits<char>::length(close);
        }
    }
    return at;
}

bool DeclaresOtherEncoding(const std::string& bytes)
{
    if (bytes.compare(0, 5, "<?xml") != 0)
        return false;
    const std::string declaration = bytes.substr(0, bytes.find("?>"));
    const size_t encoding = declaration.find("encoding");
    if (encoding == std::string::npos)
        return false;
    std::string name = declaration.substr(encoding + 8);
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name.find("utf-8") == std::string::npos && name.find("utf8") == std::string::npos;
}

bool HasByteOrderMark(const std::string& bytes)
{
    return bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
}
}

CommonFault FindCommonFault(const std::string& bytes)
{
    if (!HasByteOrderMark(bytes))
    {
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            if (bytes[i] == '<')
                i = SkipLiteral(bytes, i);
            if (i < bytes.size() && bytes[i] == '&' && !StartsReference(bytes, i))
                return CommonFault::BareAmpersand;
        }
        if (!DeclaresOtherEncoding(bytes) && !bytes.empty() &&
            ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                  nullptr, 0) == 0)
            return CommonFault::NotUtf8;
    }
    return CommonFault::None;
}
