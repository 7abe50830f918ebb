#include "handler/MenuItems.h"

BOOL InsertTextItem(HMENU menu, const wchar_t* text, UINT commandId, UINT position) noexcept
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    item.fType = MFT_STRING;
    item.fState = MFS_ENABLED;
    item.wID = commandId;
    item.dwTypeData = const_cast<wchar_t*>(text);
    return ::InsertMenuItemW(menu, position, TRUE, &item);
}

BOOL InsertSeparatorItem(HMENU menu, UINT position) noexcept
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_TYPE;
    item.fType = MFT_SEPARATOR;
    return ::InsertMenuItemW(menu, position, TRUE, &item);
}

BOOL InsertPopupItem(HMENU menu, const wchar_t* text, HMENU popup, UINT position) noexcept
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE | MIIM_SUBMENU | MIIM_TYPE;
    item.fType = MFT_STRING;
    item.fState = MFS_ENABLED;
    item.hSubMenu = popup;
    item.dwTypeData = const_cast<wchar_t*>(text);
    return ::InsertMenuItemW(menu, position, TRUE, &item);
}
