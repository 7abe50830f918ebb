#pragma once

#include <string>
#include <vector>

// The text of a console program: the line it is run with, and what it printed, read
// line by line.

// The arguments, each quoted as the C runtime splits them, with a space between them.
std::wstring ArgumentLine(const std::vector<std::wstring>& arguments);

// The lines of the output, without their CR LF or LF.
std::vector<std::wstring> Lines(const std::wstring& output);

// The output's lines that start with `prefix`, with the prefix cut off.
std::vector<std::wstring> LinesAfter(const std::wstring& output, const std::wstring& prefix);

bool HasLine(const std::wstring& output, const std::wstring& line);
bool HasLineStarting(const std::wstring& output, const std::wstring& prefix);

// The lines from the first that starts with `first` on, at most `count` of them.
std::vector<std::wstring> Block(const std::wstring& output, const std::wstring& first, size_t count);
