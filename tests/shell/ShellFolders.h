#pragma once

#include <windows.h>

#include <string>

// The user's shell folders as the registry records them, unexpanded: the values that
// the folder lookup rereads on every call, so a redirect takes effect at once.
bool ReadShellFolder(const wchar_t* name, std::wstring& value);
LSTATUS WriteShellFolder(const wchar_t* name, const std::wstring& path);
void RemoveShellFolder(const wchar_t* name);
