#pragma once

#include <windows.h>

#include <string>

// Every text the extension shows the user, and the one way it shows them.

inline constexpr wchar_t kNoInstallationText[] = L"Could not locate the Lorvane installation directory";

// A script run that was refused or not handed over: what failed, and the system's
// reason where there is one.
std::wstring NotStartedText(const wchar_t* applicationPath, DWORD error);
std::wstring TargetNotExpandedText(const wchar_t* target, DWORD error);
std::wstring FileListNotWrittenText(DWORD error);
std::wstring CommandLineTooLongText();

// An error box with the product's caption, owned by `owner`; returns when it is closed.
void ShowErrorBox(HWND owner, const std::wstring& text) noexcept;
