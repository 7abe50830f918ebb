#include "commands/CheckCommand.h"

#include <windows.h>
#include <ole2.h>

#include <new>

#include "check/CommonFaults.h"
#include "check/DefinitionDocument.h"
#include "check/DefinitionRules.h"
#include "check/ElementLines.h"
#include "session/CommandLine.h"
#include "session/Console.h"
#include "session/ResultText.h"
#include "session/TextFormat.h"
#include "shellhost/TempFolder.h"
#include "win/ComApartment.h"
#include "win/ComError.h"
#include "win/FullPath.h"
#include "win/Text.h"
#include "win/WholePath.h"
#include "win/Win32Handles.h"

namespace
{
constexpr int kClean = 0;
constexpr int kFindingsFound = 1;
constexpr int kCannotCheck = 2;

// For deployment guards: a warning fails the check as an error does.
constexpr wchar_t kStrictOption[] = L"--strict";

// Whether the path names a file this program may read, and how large it is; the
// reason goes to the user when not.
bool OpenForReading(const std::wstring& path, ULONGLONG& size, std::wstring& problem)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        problem = L"it is a folder, not a file";
        return false;
    }
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER length = {};
    if (!file || !::GetFileSizeEx(file.Get(), &length))
    {
        const DWORD error = ::GetLastError();
        problem = SystemMessage(error);
        if (problem.empty())
            problem = L"error " + std::to_wstring(error);
        return false;
    }
    size = static_cast<ULONGLONG>(length.QuadPart);
    return true;
}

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

int Report(const std::wstring& file, const DefinitionLint& lint, bool strict)
{
    if (!lint.checked)
    {
        WriteError(L"lvmenu check: the XML document service failed on " + file + L" (" + lint.summary + L")\n");
        return kCannotCheck;
    }
    for (const Finding& finding : lint.findings)
        WriteOut(FormatFinding(file, finding) + L"\n");
    WriteOut(file + L": " + lint.summary + L".\n");
    const bool failed = lint.errors > 0 || (strict && !lint.findings.empty());
    return failed ? kFindingsFound : kClean;
}

int CheckFile(const std::wstring& file, bool strict)
{
    const std::wstring fullPath = FullPath(file);
    ULONGLONG size = 0;
    std::wstring problem;
    if (!OpenForReading(ExtendedLengthPath(fullPath), size, problem))
    {
        WriteError(L"lvmenu check: cannot read " + file + L": " + problem + L"\n");
        return kCannotCheck;
    }
    if (fullPath.size() >= MAX_PATH)
    {
        // The handler names its copies within MAX_PATH, so it never loads such a file.
        WriteError(L"lvmenu check: cannot read " + file + L": its full path is " + std::to_wstring(fullPath.size()) +
                   L" characters long, and lvmenu check, like the handler, reads definition files by paths "
                   L"shorter than MAX_PATH (260 characters); copy it to a shorter path to check it\n");
        return kCannotCheck;
    }

    const ComApartment apartment;
    if (FAILED(apartment.Result()))
    {
        WriteError(L"lvmenu check: cannot start COM (" + HexCode(static_cast<unsigned long>(apartment.Result())) +
                   L")\n");
        return kCannotCheck;
    }
    return Report(file, LintDefinitionFile(fullPath, size == 0), strict);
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

int RunCheckCommand(const std::vector<std::wstring>& arguments)
{
    std::vector<std::wstring> files;
    bool strict = false;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (arguments[i] == kEndOfOptions)
        {
            files.insert(files.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
            break;
        }
        if (arguments[i] == kStrictOption)
            strict = true;
        else if (IsOptionWord(arguments[i]) || IsSlashOption(arguments[i]))
            return UsageError(L"check", L"unknown option " + arguments[i]);
        else
            files.push_back(arguments[i]);
    }
    if (files.size() != 1)
        return UsageError(L"check", files.empty() ? L"name the FILE to check" : L"name one FILE only");
    try
    {
        return CheckFile(files[0], strict);
    }
    catch (const std::bad_alloc&)
    {
        WriteError(L"lvmenu check: out of memory\n");
    }
    return kCannotCheck;
}
