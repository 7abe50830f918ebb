#pragma once

#include <string>
#include <vector>

// The words users bring from other programs, and the usage texts: one for each
// command, and the program's, which holds them all.

// --help, -h or /?.
bool IsHelpWord(const std::wstring& word);

// A help word among the arguments before "--".
bool AsksForHelp(const std::vector<std::wstring>& arguments);

// Whether the word reads as an option: a dash and something after it.
bool IsOptionWord(const std::wstring& word);

inline constexpr wchar_t kEndOfOptions[] = L"--";

// "usage: lvmenu COMMAND ...", with what it does; empty for an unknown command.
std::wstring CommandUsage(const std::wstring& command);

// The usage of every command, and the program's own options.
std::wstring ProgramUsage();

// "lvmenu COMMAND: problem" and the command's usage on stderr; the status for a
// command line that cannot be run, 2.
int UsageError(const std::wstring& command, const std::wstring& problem);

inline constexpr int kUsageStatus = 2;
