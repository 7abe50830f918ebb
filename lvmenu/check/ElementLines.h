#pragma once

#include <optional>
#include <string>
#include <vector>

// The DOM knows no line numbers; the SAX reader of the same MSXML 3.0 does. One pass
// over the file gives the line of every element in document order, which is the order
// of DefinitionElements, or the position at which the parser gave up.
struct ElementLines
{
    std::vector<long> lines; // where each element's start tag ends
    bool complete = false;   // the whole file was read without a fatal error

    struct Stop
    {
        long line;
        long column;
        std::wstring reason;
    };
    // The parser's last position and its reason, when it gave up.
    std::optional<Stop> stop;
};

// Empty, and not complete, when the SAX reader cannot be created or cannot open the file.
ElementLines ReadElementLines(const std::wstring& path);
