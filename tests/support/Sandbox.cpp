#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include "shellhost/DefinitionText.h"

namespace
{
constexpr wchar_t kProductKey[] = L"SOFTWARE\\Kestrane Software\\Lorvane";
}

Sandbox::Sandbox()
    : roaming_(folder_.AddFolder(L"Roaming")),
      local_(folder_.AddFolder(L"Local")),
      install_(folder_.AddFolder(L"Program Files\\Lorvane")),
      roamingRedirect_(L"AppData", roaming_),
      localRedirect_(L"Local AppData", local_)
{
    EXPECT_EQ(ERROR_SUCCESS, roamingRedirect_.Status()) << "setting the shell folder AppData";
    EXPECT_EQ(ERROR_SUCCESS, localRedirect_.Status()) << "setting the shell folder Local AppData";
    RemoveProductKey();
}

Sandbox::~Sandbox()
{
    RemoveProductKey();
}

std::wstring Sandbox::RoamingDefinition() const
{
    return DefinitionBelow(roaming_);
}

std::wstring Sandbox::LocalDefinition() const
{
    return DefinitionBelow(local_);
}

std::wstring Sandbox::InstalledDefinition() const
{
    return install_ + L"\\ShellMenu.xml";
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
