/*
 * Copies a menu's items, in position order, into plain values that a test can compare. One pass
 * reads each item, and the list of texts is derived from that pass. Submenus come back as handles
 * and are not descended into.
 */
#include "shell/MenuReader.h"

std::vector<MenuEntry> ReadMenu(HMENU menu)
{
    std::vector<MenuEntry> entries;
    // GetMenuItemCount gives -1 for an invalid menu, so the loop does not run and the result is
    // empty.
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        wchar_t text[1024] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_CHECKMARKS;
        info.dwTypeData = text;
        // GetMenuItemInfoW overwrites cch with the text's length, so each item starts from a fresh
        // structure.
        info.cch = ARRAYSIZE(text);
        ::GetMenuItemInfoW(menu, position, TRUE, &info);

        MenuEntry entry;
        entry.type = info.fType;
        entry.id = info.wID;
        entry.state = info.fState;
        entry.text = text;
        entry.submenu = info.hSubMenu;
        entry.uncheckedBitmap = info.hbmpUnchecked;
        entry.checkedBitmap = info.hbmpChecked;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::wstring> MenuTexts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (const auto& entry : ReadMenu(menu))
        texts.push_back(entry.IsSeparator() ? L"-" : entry.text);
    return texts;
}
