#include "shell/Sandbox.h"

#include <gtest/gtest.h>

#include "Win32Handles.h"

namespace
{
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kProductKey[] = L"SOFTWARE\\Kestrane Software\\Lorvane";
constexpr wchar_t kDefinitionInFolder[] = L"\\Kestrane Software\\Lorvane\\ShellMenu.xml";

std::wstring ReadShellFolder(const wchar_t* name)
{
    wchar_t value[MAX_PATH * 2] = {};
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    ::RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                   nullptr, value, &bytes);
    return value;
}

void WriteShellFolder(const wchar_t* name, const std::wstring& path)
{
    const LSTATUS status =
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, name, REG_EXPAND_SZ, path.c_str(),
                          static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(ERROR_SUCCESS, status) << "setting the shell folder " << name;
}
}

Sandbox::Sandbox()
    : roaming_(folder_.AddFolder(L"Roaming")),
      local_(folder_.AddFolder(L"Local")),
      install_(folder_.AddFolder(L"Program Files\\Lorvane")),
      savedAppData_(ReadShellFolder(L"AppData")),
      savedLocalAppData_(ReadShellFolder(L"Local AppData"))
{
    WriteShellFolder(L"AppData", roaming_);
    WriteShellFolder(L"Local AppData", local_);
    RemoveProductKey();
}

Sandbox::~Sandbox()
{
    WriteShellFolder(L"AppData", savedAppData_);
    WriteShellFolder(L"Local AppData", savedLocalAppData_);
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
    CreateFolders(path.substr(0, path.find_last_of(L'\\')));
    WriteFileBytes(path, bytes);
}

void Sandbox::SetInstallLocation(const std::wstring& directory, DWORD type)
{
    SetInstallLocationData(directory.c_str(), static_cast<DWORD>((directory.size() + 1) * sizeof(wchar_t)), type);
}

void Sandbox::SetInstallLocationData(const void* data, DWORD bytes, DWORD type)
{
    const LSTATUS status = ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProductKey, L"InstallLocation", type, data, bytes);
    ASSERT_EQ(ERROR_SUCCESS, status) << "setting InstallLocation";
}

void Sandbox::RemoveProductKey()
{
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProductKey);
}
