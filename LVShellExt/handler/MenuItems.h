#pragma once

#include <windows.h>

// An enabled text item with a command id, inserted by position.
BOOL InsertTextItem(HMENU menu, const wchar_t* text, UINT commandId, UINT position) noexcept;

// A separator inserted by position. The id is accepted for symmetry with
// InsertTextItem but not applied: separators carry no command id.
BOOL InsertSeparatorItem(HMENU menu, UINT commandId, UINT position) noexcept;
