/*
 * Looks through the raw bytes of a definition file for the first common fault and the first
 * document type declaration. ScanDefinitionBytes settles the encoding, then a Scanner indexes the
 * line starts and walks from one piece of markup to the next, with a stack of open elements to
 * match end tags against. The walk ends at its first fault; a check for invalid UTF-8 may then put
 * an earlier one in its place. Places are kept as line ranges, which StoppedAt compares with the
 * line a parser reports.
 */
#include "check/CommonFaults.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "win/Text.h"

namespace
{
bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the & at `at` starts &name;, &#digits; or &#xhex;.
bool StartsReference(const std::string& bytes, size_t at)
{
    size_t i = at + 1;
    if (i < bytes.size() && bytes[i] == '#')
    {
        ++i;
        const bool hex = i < bytes.size() && bytes[i] == 'x';
        if (hex)
            ++i;
        const size_t digits = i;
        while (i < bytes.size() && (hex ? IsHexDigit(bytes[i]) : (bytes[i] >= '0' && bytes[i] <= '9')))
            ++i;
        // At least one digit is needed: &#x41; passes, while &#x; leaves i equal to digits and
        // fails.
        return i > digits && i < bytes.size() && bytes[i] == ';';
    }
    if (i >= bytes.size() || !IsNameStart(bytes[i]))
        return false;
    while (i < bytes.size() && IsNameChar(bytes[i]))
        ++i;
    return i < bytes.size() && bytes[i] == ';';
}

bool DeclaresOtherEncoding(const std::string& bytes)
{
    // Only a declaration at the very first byte counts; without one the file is held to UTF-8.
    if (bytes.compare(0, 5, "<?xml") != 0)
        return false;
    const std::string declaration = bytes.substr(0, bytes.find("?>"));
    const size_t encoding = declaration.find("encoding");
    if (encoding == std::string::npos)
        return false;
    // Skips the eight letters of "encoding"; the rest is lowercased so that UTF-8 and utf-8
    // compare alike.
    std::string name = declaration.substr(encoding + 8);
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name.find("utf-8") == std::string::npos && name.find("utf8") == std::string::npos;
}

bool HasUtf16Mark(const std::string& bytes)
{
    return bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
}

// A file with a UTF-16 byte-order mark, as UTF-8, so that one scan serves both.
std::string Utf16AsUtf8(const std::string& bytes)
{
    const bool little = bytes.compare(0, 2, "\xFF\xFE") == 0;
    std::wstring text;
    // Starts after the two bytes of the mark; an odd byte at the end is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    {
        // Unsigned, so that bytes from 0x80 up do not sign-extend into the other half.
        // Little-endian 26 00 gives low 0x26 and high 0, which is &.
        const auto low = static_cast<unsigned char>(bytes[little ? i : i + 1]);
        const auto high = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
        text += static_cast<wchar_t>(low | (high << 8));
    }
    return ToUtf8(text);
}

// Walks the markup as far as the first fault: enough of XML to tell where a tag, a
// comment or a reference starts, not a parser.
class Scanner
{
public:
    explicit Scanner(const std::string& bytes) : bytes_(bytes)
    {
        // Lines end in CR LF, LF or CR alone, as XML reads them.
        for (size_t i = 0; i < bytes_.size(); ++i)
        {
            // A CR before an LF is passed over, so the pair counts once: in "a\r\nb\rc" the later
            // lines start at offsets 3 and 5.
            if (bytes_[i] == '\n' || (bytes_[i] == '\r' && (i + 1 == bytes_.size() || bytes_[i + 1] != '\n')))
                lineStarts_.push_back(i + 1);
        }
    }

    // Meant for one call per Scanner, since open_ and scan_ carry over.
    ByteScan Run(bool checkUtf8)
    {
        Walk();
        if (checkUtf8)
        {
            const size_t invalid = FirstInvalidUtf8Line();
            // An encoding fault replaces a markup fault only from an earlier line; on the same
            // line the markup fault stays.
            if (invalid != std::string::npos && (!scan_.fault || LineOf(invalid) < scan_.fault->place.line))
                scan_.fault = FoundFault{CommonFault::NotUtf8, PlaceOf(invalid), {}, {}, 0};
        }
        return scan_;
    }

private:
    struct Open
    {
        std::string name;
        long line;
    };

    void Walk()
    {
        // Markup returns an offset beyond the one it was given, so the loop advances; a recorded
        // fault ends it wherever i stands.
        for (size_t i = 0; i < bytes_.size() && !scan_.fault;)
        {
            if (bytes_[i] == '&')
            {
                if (!StartsReference(bytes_, i))
                    Fault(CommonFault::BareAmpersand, i);
                ++i;
            }
            else if (bytes_[i] == '<')
                i = Markup(i);
            else
                ++i;
        }
    }

    // Past the markup that starts at `at`.
    size_t Markup(size_t at)
    {
        // The longer openings are tried before the plain "<!", whose search for the next > would
        // end a comment or CDATA section too early.
        if (Starts(at, "<!--"))
            return Past(at, "-->");
        if (Starts(at, "<![CDATA["))
            return Past(at, "]]>");
        if (Starts(at, "<?"))
            return Past(at, "?>");
        if (Starts(at, "<!DOCTYPE"))
        {
            if (!scan_.documentType)
                scan_.documentType = PlaceOf(at);
            return PastDeclaration(at);
        }
        if (Starts(at, "<!"))
            return Past(at, ">");
        if (Starts(at, "</"))
            return EndTag(at);
        return StartTag(at);
    }

    size_t EndTag(size_t at)
    {
        const std::string name = NameAt(at + 2);
        // An end tag with nothing open is content after the root: the parser's own
        // words say that best.
        if (!open_.empty() && name != open_.back().name)
        {
            // Fault has to come first: it replaces the whole record, and the lines below fill in
            // its names.
            Fault(CommonFault::MismatchedEndTag, at);
            scan_.fault->endTag = name;
            scan_.fault->openElement = open_.back().name;
            scan_.fault->openLine = open_.back().line;
        }
        else if (!open_.empty())
            open_.pop_back();
        return Past(at, ">");
    }

    // Attribute values may hold '>' and references; a tag that ends in "/>" leaves
    // nothing open.
    size_t StartTag(size_t at)
    {
        const std::string name = NameAt(at + 1);
        char quote = 0;
        for (size_t i = at + 1 + name.size(); i < bytes_.size(); ++i)
        {
            const char c = bytes_[i];
            if (quote)
            {
                if (c == quote)
                    quote = 0;
                else if (c == '&' && !StartsReference(bytes_, i))
                {
                    Fault(CommonFault::BareAmpersand, i);
                    // The end of the bytes, as there is nothing to walk after a fault.
                    return bytes_.size();
                }
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
            {
                // Only a tag with a name, not closed by "/>", waits for an end tag. The line kept
                // is that of its <, even when the tag runs over several lines.
                if (bytes_[i - 1] != '/' && !name.empty())
                    open_.push_back({name, LineOf(at)});
                return i + 1;
            }
        }
        return bytes_.size();
    }

    // A declaration whose internal subset, between [ and ], may hold '>'.
    size_t PastDeclaration(size_t at)
    {
        int depth = 0;
        char quote = 0;
        for (size_t i = at; i < bytes_.size(); ++i)
        {
            // In a DOCTYPE with [ENTITY declarations] the > of each inner declaration is met at
            // depth 1 and passed over; the one after ] is met at depth 0 and ends the search.
            const char c = bytes_[i];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == '>' && depth <= 0)
                return i + 1;
        }
        return bytes_.size();
    }

    // Stops at a blank, > or /, so an end tag with a space before its > still gives the bare name.
    // The offset may equal the size, which gives an empty name, but not exceed it.
    std::string NameAt(size_t at) const
    {
        size_t end = at;
        while (end < bytes_.size() && !IsBlank(bytes_[end]) && bytes_[end] != '>' && bytes_[end] != '/')
            ++end;
        return bytes_.substr(at, end - at);
    }

    // Near the end of the bytes compare sees a shorter piece, which is simply unequal.
    bool Starts(size_t at, const char* text) const { return bytes_.compare(at, std::strlen(text), text) == 0; }

    // Markup that is never closed takes up the rest of the bytes and so ends the walk without a
    // fault of its own.
    size_t Past(size_t at, const char* close) const
    {
        const size_t end = bytes_.find(close, at + 1);
        return end == std::string::npos ? bytes_.size() : end + std::strlen(close);
    }

    // The start of the first line that is not UTF-8; npos when every line is. Line
    // feeds never stand inside a UTF-8 sequence, so each line is judged alone.
    size_t FirstInvalidUtf8Line() const
    {
        for (size_t start = 0; start < bytes_.size();)
        {
            size_t end = bytes_.find('\n', start);
            if (end == std::string::npos)
                end = bytes_.size();
            // Empty lines are skipped because MultiByteToWideChar returns 0 for a length of 0 too,
            // which would pass for invalid text.
            if (end > start && ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes_.data() + start,
                                                     static_cast<int>(end - start), nullptr, 0) == 0)
                return start;
            start = end + 1;
        }
        return std::string::npos;
    }

    long LineOf(size_t offset) const
    {
        return 1 + static_cast<long>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                                     lineStarts_.begin());
    }

    TextPlace PlaceOf(size_t offset) const
    {
        size_t before = offset;
        while (before > 0 && IsBlank(bytes_[before - 1]))
            --before;
        return {LineOf(offset), LineOf(before == 0 ? 0 : before - 1)};
    }

    void Fault(CommonFault fault, size_t at) { scan_.fault = FoundFault{fault, PlaceOf(at), {}, {}, 0}; }

    // Not a copy: the bytes must outlive the Scanner.
    const std::string& bytes_;
    std::vector<size_t> lineStarts_; // of every line after the first
    // Innermost element last.
    std::vector<Open> open_;
    ByteScan scan_;
};
}

ByteScan ScanDefinitionBytes(const std::string& bytes)
{
    if (HasUtf16Mark(bytes))
    {
        // Kept in a named variable because Scanner only refers to it. The text is UTF-8 by
        // conversion, so the UTF-8 check is left out.
        const std::string converted = Utf16AsUtf8(bytes);
        return Scanner(converted).Run(false);
    }
    return Scanner(bytes).Run(!DeclaresOtherEncoding(bytes));
}

bool StoppedAt(long line, const TextPlace& place)
{
    return line >= place.afterLine && line <= place.line;
}
