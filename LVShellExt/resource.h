#pragma once

// Bitmap shown beside the "Lorvane" entry of the shell's menu.
#define IDB_MENU_BITMAP 202

// Registry scripts of the AppID and of the handler class.
#define IDR_APPID_SCRIPT 101
#define IDR_CLASS_SCRIPT 102
