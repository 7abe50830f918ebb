#pragma once

#include <windows.h>

#include <string>

#include "shellhost/ShellFolders.h"
#include "shellhost/TempFolder.h"

// One test case's world: the per-user application-data folders point into a fresh
// folder, and the product's registry key is gone until the case sets it. Everything
// is put back when the sandbox goes, also when the case failed.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const TempFolder& Folder() const { return folder_; }
    // An installation directory inside the sandbox; InstallLocation is not set by this.
    const std::wstring& InstallFolder() const { return install_; }

    // Where the handler looks for ShellMenu.xml.
    std::wstring RoamingDefinition() const;
    std::wstring LocalDefinition() const;
    std::wstring InstalledDefinition() const;

    // Writes a definition file (creating its folders).
    static void WriteDefinition(const std::wstring& path, const std::string& bytes) { WriteFileBytes(path, bytes); }

    // HKLM\SOFTWARE\Kestrane Software\Lorvane, value InstallLocation.
    void SetInstallLocation(const std::wstring& directory, DWORD type = REG_SZ);
    void SetInstallLocationData(const void* data, DWORD bytes, DWORD type);
    void RemoveProductKey();

private:
    TempFolder folder_;
    std::wstring roaming_;
    std::wstring local_;
    std::wstring install_;
    ShellFolderRedirect roamingRedirect_;
    ShellFolderRedirect localRedirect_;
};
