#pragma once

#include <string>
#include <vector>

// The command table: each command with its usage text, the program's own words beside
// them, and the program's usage, which holds every one's.

// One command: its word, the function that runs it with the arguments after the word
// (its process exit code, or kUsageProblem), whether it runs in the shell's kind of
// apartment, and its usage.
struct LvmenuCommand
{
    const wchar_t* name;
    int (*run)(const std::vector<std::wstring>& arguments);
    bool inApartment;
    const wchar_t* synopsis;
    const wchar_t* description;
};

// The command of that word; null for none.
const LvmenuCommand* FindLvmenuCommand(const std::wstring& name);

// The words that ask for the usage as a command, "lvmenu help [COMMAND]", and for the
// versions.
inline constexpr wchar_t kHelpWord[] = L"help";
inline constexpr wchar_t kVersionWord[] = L"--version";

// "usage: lvmenu COMMAND ...", with what it does; empty for an unknown command. The
// program's own words, --version and help, have theirs too.
std::wstring CommandUsage(const std::wstring& command);

// The usage of every command, and the program's own options.
std::wstring ProgramUsage();
