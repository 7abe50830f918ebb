#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// How the extension starts Lorvane.exe, the main application. The extension never
// waits for it and learns nothing back but whether the start was handed over.

// Parameters that open the application's menu editor.
inline constexpr wchar_t kMenuEditorParameters[] =
    L"/utility \"KestraneSoftware.Lorvane.Modules.MenuEditor.MenuEditorUtility\"";

// The longest command line a process can be given, in characters with its
// terminating null (CreateProcessW's limit).
inline constexpr size_t kMaxCommandLine = 32767;

// Whether the command line that starts `applicationPath` with these parameters
// fits whole: the path in quotes, one blank, the parameters and the null.
bool FitsCommandLine(size_t applicationPathLength, size_t parametersLength) noexcept;

// The command line the application receives: its path in quotes, one blank and the
// parameters, as the shell's start composes it.
std::wstring ApplicationCommandLine(const wchar_t* applicationPath, const wchar_t* parameters);

// Opens the application with the parameters in a normal window. ERROR_SUCCESS once
// the start was handed over, else the system's reason why not.
DWORD StartMainApplication(const wchar_t* applicationPath, const wchar_t* parameters) noexcept;

// Opens the application's menu editor. Empty once the start was handed over, else
// the text that tells the user why not.
std::wstring StartMenuEditor(const wchar_t* applicationPath);
