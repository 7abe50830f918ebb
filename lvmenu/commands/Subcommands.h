#pragma once

#include <string>
#include <vector>

// The commands with their usage texts, the words users bring from other programs,
// and the program's usage, which holds every command's.

// One command: its word, the function that runs it with the arguments after the word
// (its process exit code), whether it runs in the shell's kind of apartment, and its
// usage.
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

// --help, -h, -? or /?.
bool IsHelpWord(const std::wstring& word);

// The word that asks for the usage as a command: "lvmenu help [COMMAND]".
inline constexpr wchar_t kHelpWord[] = L"help";
inline constexpr wchar_t kVersionWord[] = L"--version";

// A help word among the arguments before "--".
bool AsksForHelp(const std::vector<std::wstring>& arguments);

// Whether the word reads as an option: a dash and something after it.
bool IsOptionWord(const std::wstring& word);

// Whether the word reads as a Windows program's switch, such as /strict: a slash, a
// word without another slash, a backslash or a dot, and no file or folder of that name.
bool IsSlashOption(const std::wstring& word);

inline constexpr wchar_t kEndOfOptions[] = L"--";

// "usage: lvmenu COMMAND ...", with what it does; empty for an unknown command. The
// program's own words, --version and help, have theirs too.
std::wstring CommandUsage(const std::wstring& command);

// The usage of every command, and the program's own options.
std::wstring ProgramUsage();

// "lvmenu COMMAND: problem" and the command's usage on stderr; the status for a
// command line that cannot be run, 2.
int UsageError(const std::wstring& command, const std::wstring& problem);

inline constexpr int kUsageStatus = 2;
