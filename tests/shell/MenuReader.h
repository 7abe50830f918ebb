#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One item of a real menu, as GetMenuItemInfoW reads it back.
struct MenuEntry
{
    UINT type = 0;
    UINT id = 0;
    UINT state = 0;
    std::wstring text;
    HMENU submenu = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    HBITMAP checkedBitmap = nullptr;

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
};

std::vector<MenuEntry> ReadMenu(HMENU menu);

// Texts of the items, with "-" for a separator: the shape of a menu at a glance.
std::vector<std::wstring> MenuTexts(HMENU menu);
