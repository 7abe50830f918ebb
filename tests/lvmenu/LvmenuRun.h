#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shellhost/DefinitionText.h"
#include "support/ConsoleProgram.h"
#include "support/ProgramText.h"
#include "support/WindowsBuild.h"

// lvmenu.exe run under Wine with these arguments, each quoted.
ProgramRun Lvmenu(const std::vector<std::wstring>& arguments);

// The same, with standard output and standard error apart.
SeparateRun LvmenuSeparately(const std::vector<std::wstring>& arguments);

// The arguments that name the built DLL: "--dll" and its path.
std::vector<std::wstring> WithDll(std::vector<std::wstring> arguments);

// The installer package of this Windows, by the file name the release gives it.
std::wstring PackageFile();

// The built DLL's path as the loader names it.
std::wstring ServerDllFullPath();
