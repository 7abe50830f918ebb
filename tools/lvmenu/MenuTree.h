#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "win/Win32Handles.h"

// One item of a real menu, read back with GetMenuItemInfoW.
struct MenuRow
{
    UINT position = 0;
    bool separator = false;
    UINT id = 0;
    std::wstring text;
    HMENU submenu = nullptr;
    HBITMAP bitmap = nullptr;   // the unchecked-state bitmap beside the item
    bool helpWritten = false;   // GetCommandString wrote a help line
    HRESULT helpResult = S_OK;
    std::wstring help;
};

// QueryContextMenu on a real, empty shell menu, and everything it left there.
struct MenuBuild
{
    UINT firstId = 0;
    UINT lastId = 0;
    HRESULT result = E_FAIL;
    MenuHandle shellMenu;  // owns the popup too
    std::vector<MenuRow> shellRows;
    bool havePopup = false;
    std::vector<MenuRow> popupRows;  // the "Lorvane" popup, with help lines
};

// Plays the shell's part: CreatePopupMenu, QueryContextMenu at index 0 with the id
// range firstId..lastId and CMF_NORMAL, then GetCommandString(GCS_HELPTEXTW) for
// every text item of the popup.
MenuBuild BuildMenu(IContextMenu* handler, UINT firstId, UINT lastId);

// The popup item at a command offset: its id less the first id; a separator takes
// the offset of its position, as every item of the popup takes one id.
const MenuRow* RowAtOffset(const MenuBuild& build, UINT offset);

std::wstring FormatMenu(const MenuBuild& build);

// "separator" or the quoted text.
std::wstring ItemText(const MenuRow& row);
