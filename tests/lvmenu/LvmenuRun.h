#pragma once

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
