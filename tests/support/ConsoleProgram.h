#pragma once

#include <windows.h>

#include <string>

// What a console program printed and how it ended.
struct ProgramRun
{
    DWORD exitCode;
    std::wstring output; // standard output and standard error together, read as UTF-8
};

// What a console program wrote to each stream, and how it ended.
struct SeparateRun
{
    DWORD exitCode;
    std::wstring output; // standard output, read as UTF-8
    std::wstring errors; // standard error, read as UTF-8
};

// Runs a program next to the test programs (for example L"lvmenu.exe"), or the one
// at a full path, with this
// argument text, waits for it and returns what it printed. Fails the current test when
// the program cannot be started.
ProgramRun RunConsoleProgram(const std::wstring& program, const std::wstring& arguments);

// As RunConsoleProgram, with standard error kept apart, in a file of its own so that
// neither stream can block the program while the other is read.
SeparateRun RunConsoleProgramSeparately(const std::wstring& program, const std::wstring& arguments);

// An argument quoted for the command line, as the C runtime splits it.
std::wstring QuoteArgument(const std::wstring& argument);
