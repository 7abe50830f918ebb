/*
 * Gives a test its own roaming, local and install folders and points the user's shell folder
 * values at the first two while the object lives. Construction saves the old values, redirects
 * them and clears the product key; destruction restores the values and clears the key again. These
 * registry values outlive the process, so the destructor has to run for them to be put back.
 */
#include "shell/Sandbox.h"

#include <gtest/gtest.h>

#include "win/Win32Handles.h"
#include "shell/ShellFolders.h"

namespace
{
constexpr wchar_t kProductKey[] = L"SOFTWARE\\Kestrane Software\\Lorvane";
constexpr wchar_t kDefinitionInFolder[] = L"\\Kestrane Software\\Lorvane\\ShellMenu.xml";

std::wstring SavedShellFolder(const wchar_t* name)
{
    std::wstring value;
    ReadShellFolder(name, value);
    return value;
}

void RedirectShellFolder(const wchar_t* name, const std::wstring& path)
{
    EXPECT_EQ(ERROR_SUCCESS, WriteShellFolder(name, path)) << "setting the shell folder " << name;
}
}

// Both old values are read in the initialisers, which finish before the body overwrites them.
Sandbox::Sandbox()
    : roaming_(folder_.AddFolder(L"Roaming")),
      local_(folder_.AddFolder(L"Local")),
      install_(folder_.AddFolder(L"Program Files\\Lorvane")),
      savedAppData_(SavedShellFolder(L"AppData")),
      savedLocalAppData_(SavedShellFolder(L"Local AppData"))
{
    RedirectShellFolder(L"AppData", roaming_);
    RedirectShellFolder(L"Local AppData", local_);
    RemoveProductKey();
}

Sandbox::~Sandbox()
{
    RedirectShellFolder(L"AppData", savedAppData_);
    RedirectShellFolder(L"Local AppData", savedLocalAppData_);
    RemoveProductKey();
}

std::wstring Sandbox::RoamingDefinition() const
{
    return roaming_ + kDefinitionInFolder;
}

std::wstring Sandbox::LocalDefinition() const
{
    return local_ + kDefinitionInFolder;
}

std::wstring Sandbox::InstalledDefinition() const
{
    return install_ + L"\\ShellMenu.xml";
}

void Sandbox::WriteDefinition(const std::wstring& path, const std::string& bytes)
{
    // For C:\a\b.xml this creates C:\a, so the path needs a folder part.
    CreateFolders(path.substr(0, path.find_last_of(L'\\')));
    WriteFileBytes(path, bytes);
}

void Sandbox::SetInstallLocation(const std::wstring& directory, DWORD type)
{
    // The size is in bytes and includes the terminating null: C:\App has 6 characters, so (6 + 1)
    // * 2 = 14 bytes.
    SetInstallLocationData(directory.c_str(), static_cast<DWORD>((directory.size() + 1) * sizeof(wchar_t)), type);
}

void Sandbox::SetInstallLocationData(const void* data, DWORD bytes, DWORD type)
{
    // RegSetKeyValueW creates the key when RemoveProductKey has deleted it.
    const LSTATUS status = ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProductKey, L"InstallLocation", type, data, bytes);
    ASSERT_EQ(ERROR_SUCCESS, status) << "setting InstallLocation";
}

void Sandbox::RemoveProductKey()
{
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProductKey);
}
