#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Reading and arranging the real registry for the registration tests. A view of 0
// is this process's own; OtherRegistryView() of shellhost/RegistryView.h names the other.

// The braced, upper-case text of a GUID, as registry key names carry it.
std::wstring GuidText(REFGUID guid);

bool KeyExists(HKEY root, const std::wstring& path, REGSAM view = 0);

// Everything below a key, one line per subkey and per value, sorted:
//   "Sub\Key\"                    a subkey
//   "Sub\Key\Name = text"         a REG_SZ value ("@" names the default value)
//   "Name = expand:text"          a REG_EXPAND_SZ value of the key itself
//   "Name = dword:42"             a REG_DWORD value
// Empty when the key does not exist or holds nothing.
std::vector<std::wstring> Snapshot(HKEY root, const std::wstring& path, REGSAM view = 0);

std::vector<std::wstring> Sorted(std::vector<std::wstring> lines);

// Writes a string value, creating the key; a null name writes the key alone.
void PutString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& data,
               REGSAM view = 0);
void DeleteKeyTree(HKEY root, const std::wstring& path, REGSAM view = 0);

// Every key name, value name or string data that holds the text, found in a subtree
// of a key named "shell" or "shellex" anywhere below the root, as "path: what".
std::vector<std::wstring> ShellEntriesNaming(HKEY root, const std::wstring& path, const std::wstring& text);
