#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "win/Win32Handles.h"

// The classic shell's side of IContextMenu: the menu it lets a handler fill, the help
// line it asks for while the pointer rests on an item, and the pick.

// One item of a real menu, as GetMenuItemInfoW reads it back.
struct MenuEntry
{
    UINT position = 0;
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
std::vector<std::wstring> MenuTexts(const std::vector<MenuEntry>& items);
std::vector<std::wstring> MenuTexts(HMENU menu);

// The shell's menu as Explorer has it when it asks its handlers in: "Open" and
// "Properties".
MenuHandle ExplorerMenu();

struct QueryOptions
{
    UINT indexMenu = 1;  // between the shell's "Open" and "Properties"
    UINT idCmdFirst = 100;
    UINT idCmdLast = 0x7FFF;
    UINT flags = CMF_NORMAL;
    bool shellItems = true;  // false: the handler gets an empty menu
};

// What one QueryContextMenu left in the shell's menu.
struct RightClick
{
    HRESULT result = E_FAIL;
    MenuHandle menu;                   // the shell's menu; it owns the popup
    std::vector<MenuEntry> shellItems;  // every item of the shell's menu
    HMENU popup = nullptr;             // submenu of the item at the handler's index
    std::vector<MenuEntry> popupItems;

    UINT IdsUsed() const { return HRESULT_CODE(result); }
};

// Plays the shell's QueryContextMenu on a real menu and reads the menu back.
RightClick QueryMenu(IContextMenu* handler, QueryOptions options = {});

// A help line as GetCommandString(GCS_HELPTEXTW) gave it for one command offset.
struct HelpLine
{
    HRESULT result = S_OK;
    bool written = false;  // the handler wrote into the buffer
    std::wstring text;
};

// Asks for the help line of an offset in a buffer of the size the shell's status bar
// offers.
HelpLine ReadHelpLine(IContextMenu* handler, UINT offset);

struct InvokeOptions
{
    HWND owner = nullptr;
    DWORD mask = 0;
    int show = SW_SHOWNORMAL;
};

// The record the shell hands to InvokeCommand when the user picks the item at this
// command offset.
CMINVOKECOMMANDINFO PickOfOffset(UINT offset, InvokeOptions options = {});

// Plays the shell's pick of a command offset.
HRESULT InvokeAtOffset(IContextMenu* handler, UINT offset, InvokeOptions options = {});
