#include "commands/Definitions.h"

#include <windows.h>

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

namespace
{
std::string Escaped(const std::wstring& text)
{
    std::string escaped;
    for (char c : Utf8(text))
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string Element(const char* name, const std::wstring& text)
{
    return std::string("<") + name + ">" + Escaped(text) + "</" + name + ">";
}
}

std::string MenuItemXml(const MenuItemText& item)
{
    return "<menuItem>" + Element("name", item.name) + Element("target", item.target) +
           Element("arguments", item.arguments) + Element("help", item.help) + "</menuItem>\n";
}

std::string SeparatorXml()
{
    return "<separator/>\n";
}

std::string MenuXml(const std::string& entries)
{
    return "<?xml version='1.0' encoding='utf-8'?>\n<menu>\n" + entries + "</menu>\n";
}

std::string FileListBytes(const std::wstring* paths, size_t count)
{
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += paths[i] + L"\r\n";
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}
