#pragma once

#include <string>

// Pieces of a ShellMenu.xml for the cases, in UTF-8 with the XML characters escaped.
struct MenuItemText
{
    std::wstring name;
    std::wstring target;
    std::wstring arguments;
    std::wstring help;
};

std::string MenuItemXml(const MenuItemText& item);
std::string SeparatorXml();
// A whole document around the entries.
std::string MenuXml(const std::string& entries);

std::string Utf8(const std::wstring& text);
// The bytes of a file list for these paths: UTF-16LE, each path ended by CR LF.
std::string FileListBytes(const std::wstring* paths, size_t count);
