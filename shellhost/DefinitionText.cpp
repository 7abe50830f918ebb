#include "shellhost/DefinitionText.h"

#include <utility>

#include "win/Text.h"

namespace
{
std::string Escaped(const std::wstring& text)
{
    std::string escaped;
    for (const char c : ToUtf8(text))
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
}

std::wstring DefinitionBelow(const std::wstring& appDataFolder)
{
    return appDataFolder + L"\\Kestrane Software\\Lorvane\\ShellMenu.xml";
}

std::string MenuFile(const std::string& entries)
{
    return "<?xml version='1.0' encoding='utf-8'?>\n<menu>\n" + entries + "</menu>\n";
}

std::string MenuItem(const std::string& name, const std::string& more)
{
    return "  <menuItem><name>" + name + "</name>" + more + "</menuItem>\n";
}

std::string IndentedMenuItem(const std::string& name, const std::vector<std::string>& values)
{
    std::string item = "  <menuItem>\n    <name>" + name + "</name>\n";
    for (const std::string& value : values)
        item += "    " + value + "\n";
    return item + "  </menuItem>\n";
}

std::string Separator(const std::string& more)
{
    return more.empty() ? "  <separator/>\n" : "  <separator>" + more + "</separator>\n";
}

std::string TextElement(const char* name, const std::wstring& text)
{
    return std::string("<") + name + ">" + Escaped(text) + "</" + name + ">";
}

MenuItemText& MenuItemText::Target(std::wstring value)
{
    target = std::move(value);
    return *this;
}

MenuItemText& MenuItemText::Arguments(std::wstring value)
{
    arguments = std::move(value);
    return *this;
}

MenuItemText& MenuItemText::Help(std::wstring value)
{
    help = std::move(value);
    return *this;
}

MenuItemText ItemNamed(std::wstring name)
{
    return {std::move(name), {}, {}, {}};
}

std::string MenuItem(const MenuItemText& item)
{
    return MenuItem(Escaped(item.name), TextElement("target", item.target) + TextElement("arguments", item.arguments) +
                                            TextElement("help", item.help));
}
