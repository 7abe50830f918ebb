#pragma once

#include <string>

// Text for the user. A console gets it as UTF-16 through WriteConsoleW; a pipe, a file
// or a terminal behind Wine gets UTF-8 bytes, so that any reader sees the same characters.
void WriteOut(const std::wstring& text);
void WriteError(const std::wstring& text);
