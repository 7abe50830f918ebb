#pragma once

// Bitmap shown beside the "Lorvane" entry of the shell's menu, and the same picture
// as the icon of the entry in Windows 11's first-level menu.
#define IDB_MENU_BITMAP 202
#define IDI_MENU_ICON 203

// Registry scripts of the AppID, of the handler class and of the Explorer command class.
#define IDR_APPID_SCRIPT 101
#define IDR_CLASS_SCRIPT 102
#define IDR_EXPLORER_COMMAND_SCRIPT 103
