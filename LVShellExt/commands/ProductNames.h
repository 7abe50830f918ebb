#pragma once

// The name the user sees on every message box and at the head of the About text.
inline constexpr wchar_t kProductName[] = L"Lorvane Dynamic Shell Menu";
