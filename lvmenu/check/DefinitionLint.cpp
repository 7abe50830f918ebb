#include "check/DefinitionLint.h"

#include "check/CommonFaults.h"
#include "check/DefinitionDocument.h"
#include "check/DefinitionRules.h"
#include "check/ElementLines.h"
#include "console/ResultText.h"
#include "win/ComError.h"
#include "win/FileBytes.h"
#include "win/Text.h"

namespace
{
// Where the parser gave up, and why. The DOM's own parse error is used when it names a
// line; otherwise (Wine's DOM names none) the SAX reader's, whose position is the last
// one it had reached.
struct ParserStop
{
    std::wstring reason;
    long line = 0;
    long column = 0;
};

ParserStop ParserStopOf(const XmlParseError& domError, const ElementLines& lines)
{
    ParserStop stop;
    const std::wstring domReason = TrimmedEnd(domError.reason.c_str());
    if (domError.line > 0)
        stop = {domReason, domError.line, domError.column};
    else if (lines.stop)
        stop = {lines.stop->reason, lines.stop->line, lines.stop->column};
    else
        stop.reason = domReason.empty() || domReason == L"error" ? L"the parser gives no reason" : domReason;
    // One finding, one line: the parser's words may run over several.
    for (wchar_t& c : stop.reason)
    {
        if (c == L'\r' || c == L'\n')
            c = L' ';
    }
    return stop;
}

std::wstring Tag(const std::string& name)
{
    return L"<" + FromUtf8(name) + L">";
}

// What a common fault means, in plain words, and its fix.
void DescribeFault(const FoundFault& found, std::wstring& message, std::wstring& fix)
{
    switch (found.fault)
    {
    case CommonFault::BareAmpersand:
        message = L"a & that starts no entity such as &amp; or &lt;";
        fix = L"write &amp; for each & in text or attribute values";
        return;
    case CommonFault::NotUtf8:
        message = L"the file is not UTF-8, and declares no other encoding";
        fix = L"save the file as UTF-8";
        return;
    case CommonFault::MismatchedEndTag:
        break;
    }
    const std::wstring endTag = Tag("/" + found.endTag);
    const std::wstring open = Tag(found.openElement);
    message = L"the end tag " + endTag + L" does not close " + open + L", which is open since line " +
              std::to_wstring(found.openLine) + L" (the names of start and end tags must match exactly)";
    fix = EqualsIgnoringAsciiCase(FromUtf8(found.endTag), FromUtf8(found.openElement))
              ? L"write " + Tag("/" + found.openElement) + L", in the letter case of the start tag"
              : L"close " + open + L" with " + Tag("/" + found.openElement) + L" before it, or remove " + endTag;
}

// The one finding for a file the document does not load. A common cause found in the
// bytes leads, in plain words, with the parser's own after it, when the parser stopped
// at it.
Finding NotLoaded(const ParserStop& stop, bool empty, const std::optional<FoundFault>& fault)
{
    std::wstring message = L"not well-formed XML: ";
    std::wstring fix =
        stop.line > 0 ? L"correct the XML at or just after that point" : L"make it a well-formed XML document";
    long line = stop.line;
    if (empty)
    {
        message += L"the file is empty";
        line = 0;
    }
    else
    {
        // Wine's SAX reader names, for a fault after white space, the line on which
        // that white space starts: a mismatched end tag on a line of its own is
        // reported at the line before, or further up past blank lines. Windows'
        // parser names the fault's own line. The line reported is the offending
        // text's where the bytes show it; the parser's position is quoted unshifted.
        if (fault && (stop.line == 0 || StoppedAt(stop.line, fault->place)))
        {
            std::wstring meaning;
            DescribeFault(*fault, meaning, fix);
            message += meaning + L"; the parser says: ";
            line = fault->place.line;
        }
        message += stop.reason;
        if (stop.line > 0)
            message += L" (the parser stopped at line " + std::to_wstring(stop.line) + L", column " +
                       std::to_wstring(stop.column) + L")";
    }
    message += L"; the handler does not load such a file and looks for its next copy instead";
    return {line, Severity::Error, message, fix};
}

// Windows' XML service, told by the handler to refuse document types, does not load
// such a file; Wine's ignores the refusal, so under Wine the file loads.
Finding DocumentTypeFinding(const TextPlace& place)
{
    return {place.line, Severity::Error,
            L"<!DOCTYPE> declares a document type, which the handler has Windows' XML service refuse, so on "
            L"Windows the handler does not load this file and looks for its next copy instead (Wine's XML "
            L"service ignores the refusal and loads it)",
            L"remove the <!DOCTYPE ...> declaration"};
}

size_t ErrorCount(const std::vector<Finding>& findings)
{
    size_t errors = 0;
    for (const Finding& finding : findings)
    {
        if (finding.severity == Severity::Error)
            ++errors;
    }
    return errors;
}
}

// DOM failures end here, while the apartment that their error objects belong to is
// still open.
DefinitionLint LintDefinitionFile(const std::wstring& fullPath, bool empty)
{
    DefinitionLint lint;
    std::wstring checked = L"no entries checked";
    try
    {
        const ByteScan scan = ScanDefinitionBytes(ReadFileBytes(fullPath));
        DefinitionElements elements;
        XmlParseError parseError;
        if (!ReadDefinitionDocument(fullPath, elements, parseError))
        {
            const ParserStop stop = ParserStopOf(parseError, ReadElementLines(fullPath));
            if (!scan.documentType || !StoppedAt(stop.line, *scan.documentType))
                lint.findings.push_back(NotLoaded(stop, empty, scan.fault));
        }
        else
        {
            // Both parsers see the same elements in the same order; should they ever
            // not, the findings go without lines rather than with wrong ones.
            const ElementLines lines = ReadElementLines(fullPath);
            if (lines.complete && lines.lines.size() == elements.size())
            {
                for (size_t i = 0; i < elements.size(); ++i)
                    elements[i].line = lines.lines[i];
            }
            LintReport report = CheckDefinition(elements);
            lint.findings = std::move(report.findings);
            checked = Counted(static_cast<size_t>(report.menuItems), L"menu item", L"menu items") + L" and " +
                      Counted(static_cast<size_t>(report.separators), L"separator", L"separators") + L" checked";
        }
        // The prolog comes before every element.
        if (scan.documentType)
            lint.findings.insert(lint.findings.begin(), DocumentTypeFinding(*scan.documentType));
    }
    catch (const ComError& error)
    {
        lint.summary = HexCode(static_cast<unsigned long>(error.Error()));
        return lint;
    }
    lint.checked = true;
    lint.errors = ErrorCount(lint.findings);
    lint.summary = Counted(lint.errors, L"error", L"errors") + L", " +
                   Counted(lint.findings.size() - lint.errors, L"warning", L"warnings") + L"; " + checked;
    return lint;
}
