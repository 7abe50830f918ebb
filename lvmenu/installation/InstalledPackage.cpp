#include "installation/InstalledPackage.h"

#include "Version.h"
#include "shellhost/RegistryView.h"
#include "win/WholePath.h"
#include "win/Win32Handles.h"

namespace
{
std::wstring RecordedFolder(HKEY root)
{
    // On 64-bit Windows the record is in the 64-bit view, whichever view lvmenu reads.
    RegKey key;
    if (::RegOpenKeyExW(root, kPackageKey, 0, KEY_QUERY_VALUE | (WindowsIs64Bit() ? KEY_WOW64_64KEY : 0),
                        key.Put()) != ERROR_SUCCESS)
        return {};
    wchar_t folder[MAX_PATH] = {};
    DWORD bytes = sizeof(folder) - sizeof(wchar_t);
    if (::RegGetValueW(key.Get(), nullptr, kPackageFolderValue, RRF_RT_REG_SZ, nullptr, folder, &bytes) !=
        ERROR_SUCCESS)
        return {};
    return folder;
}

// The package's folder for the files of that architecture, with a backslash after it.
std::wstring ArchitectureFolder(const std::wstring& folder, WORD machine)
{
    return JoinedPath(folder, machine == IMAGE_FILE_MACHINE_AMD64 ? L"x64\\" : L"x86\\");
}
}

InstalledPackages ReadInstalledPackages()
{
    return {RecordedFolder(HKEY_CURRENT_USER), RecordedFolder(HKEY_LOCAL_MACHINE)};
}

std::wstring PackageServerPath(const std::wstring& folder, WORD machine)
{
    return ArchitectureFolder(folder, machine) + L"LVShellExt.dll";
}

std::wstring PackageLvmenuPath(const std::wstring& folder, WORD machine)
{
    return ArchitectureFolder(folder, machine) + L"lvmenu.exe";
}

std::wstring PackageFileName()
{
    return L"LVShellExt-" + std::to_wstring(LV_VERSION_MAJOR) + L"." + std::to_wstring(LV_VERSION_MINOR) + L"." +
           std::to_wstring(LV_VERSION_PATCH) + (WindowsIs64Bit() ? L"-x64.msi" : L"-x86.msi");
}

std::wstring PackageCommandLine(const wchar_t* action, bool perUser)
{
    return L"msiexec " + std::wstring(action) + L" " + PackageFileName() + (perUser ? L" ALLUSERS=\"\"" : L"");
}

std::wstring RepairAdvice(bool perUser)
{
    return L"install the package again, which repairs it: " + PackageCommandLine(L"/i", perUser);
}
