#pragma once

#include <windows.h>

// The three shapes of item the handler puts into menus, each inserted by position.
// They return what InsertMenuItemW returns.

// An enabled text item with a command id.
BOOL InsertTextItem(HMENU menu, const wchar_t* text, UINT commandId, UINT position) noexcept;

// A separator; it carries no command id.
BOOL InsertSeparatorItem(HMENU menu, UINT position) noexcept;

// An enabled text item that opens `popup`; it carries no command id either.
BOOL InsertPopupItem(HMENU menu, const wchar_t* text, HMENU popup, UINT position) noexcept;
