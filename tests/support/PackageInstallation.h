#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Version.h"
#include "shellhost/TempFolder.h"
#include "support/ConsoleProgram.h"

// The gtest side of the package manager's stand-in (tests/packageregistration/
// deployment_standin): an installation laid out as the x64 MSI lays it out, whose calls
// to Windows' package manager reach the stand-in, which records them.

// The publisher the fixture packages' manifests are signed with
// (tests/packageregistration/make_fixtures.py), and the family and full names Windows
// gives the product's package with it.
inline constexpr wchar_t kTestPublisher[] = L"CN=Kestrane Software (test), O=Kestrane Software, C=US";
inline constexpr wchar_t kTestFamilyName[] = L"KestraneSoftware.Lorvane.ShellMenu_fhcacy7dvhyb0";
inline constexpr wchar_t kTestFullName[] =
    L"KestraneSoftware.Lorvane.ShellMenu_" LV_VERSION_TEXT L"_neutral__fhcacy7dvhyb0";

// The installation's package file, beside the folders of the programs.
inline constexpr wchar_t kPackageFile[] = L"Lorvane.msix";

void SetRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text, REGSAM view);

// The stand-in in place of one of the Windows Runtime's classes, or that class taken away.
void RegisterStandIn(const wchar_t* className);
void UnregisterStandIn(const wchar_t* className);

// "file:///C:/Program%20Files/...": the URI of a local path, as the package manager takes it.
std::wstring FileUri(const std::wstring& path);

// Copies the file, making the folders it goes into.
void CopyFileTo(const std::wstring& from, const std::wstring& to);

void SetVariable(const wchar_t* name, const std::wstring& value);

// A case in a fresh installation below a temporary folder: `program`, one beside the
// test programs, installed as `name` in the folder of this build's architecture, and
// `package`, installed as the installation's package; the DLL that the package's
// manifest names, the stand-in in place of Windows' package manager, and a Windows build
// of Windows 11. The stand-in sees no package registered until a case says otherwise.
class PackageInstallation : public ::testing::Test
{
protected:
    PackageInstallation(const std::wstring& program, const std::wstring& name, const std::wstring& package);

    // The installed program run with these arguments, each quoted.
    SeparateRun Run(const std::vector<std::wstring>& arguments) const;

    // The calls the stand-in recorded, one a line.
    std::vector<std::wstring> Calls() const;

    std::wstring PackageUri() const;
    std::wstring InstallationUri() const;

    TempFolder folder_;
    const std::wstring installation_;
    const std::wstring program_; // the installed program's path
    const std::wstring log_;     // where the stand-in records the calls
};
