#pragma once

#include <windows.h>

#include <string>

#include "Version.h"

// The shell extension's Windows Installer package (packaging/msi) as installed: where
// it records the folder it chose, and where it puts its files in that folder.

// The package's record of its folder, below HKLM for the install per machine and
// below HKCU for the install per user: Software\<Manufacturer>\<Title>, the names
// Version.h gives the packages.
inline constexpr wchar_t kPackageKey[] = L"Software\\" LV_COMPANY_NAME L"\\" LV_TITLE;
inline constexpr wchar_t kPackageFolderValue[] = L"InstallFolder";

// The folders of the installed packages; empty where there is none.
struct InstalledPackages
{
    std::wstring perUser;
    std::wstring perMachine;
};

// Both records, in the view of Windows' own architecture, where the package writes them.
InstalledPackages ReadInstalledPackages();

// A package's DLL and lvmenu for one architecture: "FOLDER\x64\LVShellExt.dll" and
// "FOLDER\x64\lvmenu.exe", or the same in x86.
std::wstring PackageServerPath(const std::wstring& folder, WORD machine);
std::wstring PackageLvmenuPath(const std::wstring& folder, WORD machine);

// The package for this Windows, as it is built: "LVShellExt-2.1.0-x64.msi" on
// 64-bit Windows (both DLLs), "LVShellExt-2.1.0-x86.msi" on 32-bit Windows.
std::wstring PackageFileName();

// "msiexec ACTION PACKAGE", with ALLUSERS="" for an installation for the user alone.
std::wstring PackageCommandLine(const wchar_t* action, bool perUser);

// The repair to advise: the package installed again, which writes every file and
// registry row anew (msiexec /fa would copy the files alone, not a lost entry).
std::wstring RepairAdvice(bool perUser);
