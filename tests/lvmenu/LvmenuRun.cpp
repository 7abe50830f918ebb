/*
 * Runs lvmenu.exe for the tests with a quoted argument line, and makes the texts they expect in
 * its output: the package's file name and the DLL's full path.
 */
#include "lvmenu/LvmenuRun.h"

#include <windows.h>

#include "Version.h"
#include "shellhost/RegistryView.h"
#include "shellhost/ServerDll.h"
#include "win/FullPath.h"

ProgramRun Lvmenu(const std::vector<std::wstring>& arguments)
{
    return RunConsoleProgram(L"lvmenu.exe", ArgumentLine(arguments));
}

SeparateRun LvmenuSeparately(const std::vector<std::wstring>& arguments)
{
    return RunConsoleProgramSeparately(L"lvmenu.exe", ArgumentLine(arguments));
}

std::wstring PackageFile()
{
    return L"LVShellExt-" + std::to_wstring(LV_VERSION_MAJOR) + L"." + std::to_wstring(LV_VERSION_MINOR) + L"." +
           std::to_wstring(LV_VERSION_PATCH) + L"-" + (WindowsIs64Bit() ? L"x64" : L"x86") + L".msi";
}

std::vector<std::wstring> WithDll(std::vector<std::wstring> arguments)
{
    // Inserts behind the command word, so the list must not be empty: "show --explain" becomes
    // "show --dll path --explain".
    arguments.insert(arguments.begin() + 1, {L"--dll", BuiltServerPath()});
    return arguments;
}

std::wstring ServerDllFullPath()
{
    return FullPath(BuiltServerPath());
}

