#pragma once

#include <string>
#include <vector>

// The words that every command reads alike, the words users bring from other programs,
// and how a command refuses a line it cannot run.

// --help, -h, -? or /?.
bool IsHelpWord(const std::wstring& word);

// A help word among the arguments before "--".
bool AsksForHelp(const std::vector<std::wstring>& arguments);

// Whether the word reads as an option: a dash and something after it.
bool IsOptionWord(const std::wstring& word);

// Whether the word reads as a Windows program's switch, such as /strict: a slash, a
// word without another slash, a backslash or a dot, and no file or folder of that name.
bool IsSlashOption(const std::wstring& word);

inline constexpr wchar_t kEndOfOptions[] = L"--";

// The status for a command line that cannot be run.
inline constexpr int kUsageStatus = 2;

// What a command returns once UsageError has said why its line cannot be run: lvmenu
// then prints that command's usage and exits with kUsageStatus.
inline constexpr int kUsageProblem = -1;

// "lvmenu COMMAND: problem" on stderr; returns kUsageProblem.
int UsageError(const std::wstring& command, const std::wstring& problem);
