#pragma once

#include <optional>
#include <string>

// The causes behind most files that do not load, and a document type declaration,
// found in the bytes themselves: the advice then does not hang on how one parser words
// its message, and the line is that of the offending text, whichever line the parser
// names.
enum class CommonFault
{
    BareAmpersand,    // a & that starts no entity or character reference
    MismatchedEndTag, // an end tag that names another element than the one open
    NotUtf8,          // no byte-order mark and no other encoding declared, yet not UTF-8
};

// Where something stands in the file: the line of its own text, and the line of the
// last text before it other than white space. A parser that reports the fault at the
// end of what it last read (Wine's SAX reader does, before white space) names a line
// from the second to the first.
struct TextPlace
{
    long line = 0;
    long afterLine = 0;
};

struct FoundFault
{
    CommonFault fault;
    TextPlace place;
    // MismatchedEndTag: the end tag's name, and the element open there and its line.
    std::string endTag;
    std::string openElement;
    long openLine = 0;
};

struct ByteScan
{
    std::optional<FoundFault> fault;      // the first one in the file
    std::optional<TextPlace> documentType; // a <!DOCTYPE ...> outside comments and CDATA
};

ByteScan ScanDefinitionBytes(const std::string& bytes);

// Whether a parser that stopped at `line` stopped at that place.
bool StoppedAt(long line, const TextPlace& place);
