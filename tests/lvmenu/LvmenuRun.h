#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shellhost/DefinitionText.h"
#include "support/ConsoleProgram.h"

// lvmenu.exe run under Wine with these arguments, each quoted.
ProgramRun Lvmenu(const std::vector<std::wstring>& arguments);

// The same, with standard output and standard error apart.
SeparateRun LvmenuSeparately(const std::vector<std::wstring>& arguments);

// The arguments that name the built DLL: "--dll" and its path.
std::vector<std::wstring> WithDll(std::vector<std::wstring> arguments);

std::vector<std::wstring> Lines(const std::wstring& output);

// The output's lines that start with `prefix`, with the prefix cut off.
std::vector<std::wstring> LinesAfter(const std::wstring& output, const std::wstring& prefix);

bool HasLine(const std::wstring& output, const std::wstring& line);
bool HasLineStarting(const std::wstring& output, const std::wstring& prefix);

// The lines from the first that starts with `first` on, at most `count` of them.
std::vector<std::wstring> Block(const std::wstring& output, const std::wstring& first, size_t count);

// The installer package of this Windows, by the file name the release gives it.
std::wstring PackageFile();

// The built DLL's path as the loader names it.
std::wstring ServerDllFullPath();

// The Windows build that Wine's RtlGetVersion reports to programs started from now on:
// Wine reads it from the registry's CurrentVersion key when no Windows version is
// configured. False when a value could not be written.
bool SetWindowsBuild(DWORD build);

// That build while the owner lives; then the one the registry recorded before.
class WindowsBuildOverride
{
public:
    explicit WindowsBuildOverride(DWORD build);
    ~WindowsBuildOverride();
    WindowsBuildOverride(const WindowsBuildOverride&) = delete;
    WindowsBuildOverride& operator=(const WindowsBuildOverride&) = delete;

    // Whether the build was written.
    bool Written() const { return written_; }

private:
    DWORD previous_ = 0;
    bool written_ = false;
};
