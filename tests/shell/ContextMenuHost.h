#pragma once

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "win/Win32Handles.h"
#include "shell/MenuReader.h"

// What one right-click left in the shell's menu.
struct RightClick
{
    HRESULT result = E_FAIL;
    MenuHandle menu;                    // the shell's menu; it owns the popup
    std::vector<MenuEntry> shellItems;  // every item of the shell's menu
    HMENU popup = nullptr;              // submenu of the item at the handler's index
    std::vector<MenuEntry> popupItems;

    UINT IdsUsed() const { return HRESULT_CODE(result); }
};

struct QueryOptions
{
    UINT indexMenu = 1;  // the shell's menu starts with "Open" and "Properties"
    UINT idCmdFirst = 100;
    UINT idCmdLast = 0x7FFF;
    UINT flags = CMF_NORMAL;
};

// Plays the shell's QueryContextMenu on a menu that already holds two items.
RightClick QueryMenu(IContextMenu* handler, QueryOptions options = {});
