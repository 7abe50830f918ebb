#pragma once

#include <string>

// An error is content that keeps the handler from doing what the file plainly asks:
// an entry that can never show, an item with nothing to show or run, a file that does
// not load. A warning is content the handler reads otherwise than a person would.
enum class Severity
{
    Warning,
    Error,
};

// One thing the linter has to say about a definition file.
struct Finding
{
    long line;        // 0 when no line is known
    Severity severity;
    std::wstring message;
    std::wstring fix; // one short instruction
};

// "FILE:LINE: error: message. Fix: fix." (no LINE when none is known), each sentence
// ending in one mark.
std::wstring FormatFinding(const std::wstring& file, const Finding& finding);
