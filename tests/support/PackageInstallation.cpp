#include "support/PackageInstallation.h"

#include "packageregistration/DeploymentAbi.h"
#include "shellhost/ServerDll.h"
#include "support/ProgramText.h"
#include "support/WindowsBuild.h"
#include "win/FileBytes.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
constexpr wchar_t kClassesKey[] = L"Software\\Microsoft\\WindowsRuntime\\ActivatableClassId\\";
// lvpackage's and lvmenu's folder in the installation: the one of their architecture.
const wchar_t* const kProgramFolder = sizeof(void*) == 8 ? L"\\x64\\" : L"\\x86\\";
constexpr const wchar_t* kStandInClasses[] = {Abi::kPackageManagerClass, Abi::kAddPackageOptionsClass,
                                              Abi::kStagePackageOptionsClass, Abi::kUriClass};
constexpr const wchar_t* kStandInVariables[] = {L"LV_DEPLOYMENT_FAIL",       L"LV_DEPLOYMENT_HANG",
                                                L"LV_DEPLOYMENT_ERROR_CODE", L"LV_DEPLOYMENT_ERROR_TEXT",
                                                L"LV_DEPLOYMENT_REGISTERED", L"LV_DEPLOYMENT_PROVISIONED"};

void SetValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD size,
              REGSAM view)
{
    RegKey opened;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                                               opened.Put(), nullptr))
        << ToUtf8(key);
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(opened.Get(), name, 0, type, static_cast<const BYTE*>(data), size))
        << ToUtf8(key) << "\\" << ToUtf8(name);
}

void SetNumber(HKEY root, const std::wstring& key, const wchar_t* name, DWORD number, REGSAM view)
{
    SetValue(root, key, name, REG_DWORD, &number, sizeof(number), view);
}
}

void SetRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text, REGSAM view)
{
    SetValue(root, key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), view);
}

void RegisterStandIn(const wchar_t* className)
{
    const std::wstring key = kClassesKey + std::wstring(className);
    SetRegistryText(HKEY_LOCAL_MACHINE, key, L"DllPath", ProgramDirectory() + L"DeploymentStandIn.dll", 0);
    SetNumber(HKEY_LOCAL_MACHINE, key, L"ActivationType", 0, 0);
}

void UnregisterStandIn(const wchar_t* className)
{
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClassesKey + std::wstring(className)).c_str());
}

std::wstring FileUri(const std::wstring& path)
{
    std::wstring uri = L"file:///";
    for (wchar_t c : path)
        uri += c == L'\\' ? std::wstring(L"/") : c == L' ' ? std::wstring(L"%20") : std::wstring(1, c);
    return uri;
}

void CopyFileTo(const std::wstring& from, const std::wstring& to)
{
    CreateFolders(to.substr(0, to.find_last_of(L'\\')));
    ASSERT_TRUE(::CopyFileW(from.c_str(), to.c_str(), FALSE)) << ToUtf8(from) << " to " << ToUtf8(to);
}

void SetVariable(const wchar_t* name, const std::wstring& value)
{
    ::SetEnvironmentVariableW(name, value.c_str());
}

PackageInstallation::PackageInstallation(const std::wstring& program, const std::wstring& name,
                                         const std::wstring& package)
    : installation_(folder_.AddFolder(L"Program Files\\Lorvane")),
      program_(installation_ + kProgramFolder + name),
      log_(folder_ / L"deployment.log")
{
    CopyFileTo(ProgramDirectory() + program, program_);
    CopyFileTo(package, installation_ + L"\\" + kPackageFile);
    WriteFileBytes(installation_ + L"\\x64\\LVShellExt.dll", "MZ");
    for (const wchar_t* className : kStandInClasses)
        RegisterStandIn(className);
    EXPECT_TRUE(SetWindowsBuild(22631));
    for (const wchar_t* variable : kStandInVariables)
        ::SetEnvironmentVariableW(variable, nullptr);
    SetVariable(L"LV_DEPLOYMENT_LOG", log_);
    SetVariable(L"LV_DEPLOYMENT_FAMILY", kTestFamilyName);
    SetVariable(L"LV_DEPLOYMENT_VERSION", L"" LV_VERSION_TEXT);
    SetVariable(L"LV_PACKAGE_WAIT_MS", L"10000");
    ::SetEnvironmentVariableW(L"LV_RUNTIME_LIBRARY", nullptr);
}

SeparateRun PackageInstallation::Run(const std::vector<std::wstring>& arguments) const
{
    return RunConsoleProgramSeparately(program_, ArgumentLine(arguments));
}

std::vector<std::wstring> PackageInstallation::Calls() const
{
    std::vector<std::wstring> calls = Lines(FromUtf8(ReadFileBytes(log_)));
    if (!calls.empty() && calls.back().empty())
        calls.pop_back();
    return calls;
}

std::wstring PackageInstallation::PackageUri() const
{
    return FileUri(installation_ + L"\\" + kPackageFile);
}

std::wstring PackageInstallation::InstallationUri() const
{
    return FileUri(installation_);
}
