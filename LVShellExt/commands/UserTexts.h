#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "Version.h"

// Every text the extension shows the user, and the one way it shows its errors.

// The entry in the shell's menu, and the popup's fixed entries with their help lines.
inline constexpr wchar_t kPopupEntryText[] = L"Lorvane";
inline constexpr wchar_t kMenuEditorText[] = L"Menu Editor...";
inline constexpr wchar_t kAboutText[] = L"About...";
inline constexpr wchar_t kMenuEditorHelp[] = L"Launch the Lorvane Menu Editor Utility";
inline constexpr wchar_t kAboutHelp[] = L"About the Lorvane Dynamic Shell Menu";

// What the About box says below its title line.
inline constexpr wchar_t kAboutNotice[] = L"\r\n\r\n" LV_COPYRIGHT L"\r\n"
                                          L"Runs your Lorvane scripts from the Explorer context menu.";

inline constexpr wchar_t kNoInstallationText[] = L"Could not locate the Lorvane installation directory";

// A script run that was refused or not handed over: what failed, and the system's
// reason where there is one.
std::wstring NotStartedText(const wchar_t* applicationPath, DWORD error);
std::wstring TargetNotExpandedText(const wchar_t* target, DWORD error);
std::wstring FileListNotWrittenText(DWORD error);
// `longest`: the most characters a command line may have.
std::wstring CommandLineTooLongText(size_t longest);

// An error box with the product's caption, owned by `owner`; returns when it is closed.
void ShowErrorBox(HWND owner, const std::wstring& text) noexcept;
