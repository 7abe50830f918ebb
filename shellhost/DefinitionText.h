#pragma once

#include <string>
#include <vector>

// The text of a ShellMenu.xml, built in UTF-8 for a case or a benchmark. Pieces taken
// as std::string are XML already; wide texts are escaped.

// Where the handler looks for ShellMenu.xml below one of the user's application-data
// folders.
std::wstring DefinitionBelow(const std::wstring& appDataFolder);

// A whole document: the declaration, and these entries inside a <menu> root.
std::string MenuFile(const std::string& entries);

// A menuItem entry named `name`, with more elements after its name.
std::string MenuItem(const std::string& name, const std::string& more = {});

// A menuItem laid out as people write one, as in the sample file: each element on a
// line of its own below the entry's.
std::string IndentedMenuItem(const std::string& name, const std::vector<std::string>& values);

// A separator entry, with the elements it holds.
std::string Separator(const std::string& more = {});

// An element holding this text, the XML characters escaped.
std::string TextElement(const char* name, const std::wstring& text);

// A menuItem with all four of its texts, each element written even when empty; each
// text is named where it is given: MenuItem(ItemNamed(L"Tidy").Target(L"C:\\tidy.lvs")).
struct MenuItemText
{
    std::wstring name;
    std::wstring target;
    std::wstring arguments;
    std::wstring help;

    MenuItemText& Target(std::wstring value);
    MenuItemText& Arguments(std::wstring value);
    MenuItemText& Help(std::wstring value);
};

MenuItemText ItemNamed(std::wstring name);
std::string MenuItem(const MenuItemText& item);
