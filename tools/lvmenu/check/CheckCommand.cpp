#include "check/CheckCommand.h"

#include <windows.h>
#include <ole2.h>

#include <new>

#include "Console.h"
#include "ResultText.h"
#include "TextFormat.h"
#include "check/DefinitionDocument.h"
#include "check/DefinitionRules.h"
#include "check/ElementLines.h"
#include "win/ComApartment.h"
#include "win/ComError.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
constexpr int kClean = 0;
constexpr int kErrorsFound = 1;
constexpr int kCannotCheck = 2;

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

// The one finding for a file the document does not load. The DOM's own parse error is
// used when it names a line; otherwise (Wine's DOM names none) the SAX reader's, whose
// position is the last one it had reached, at or just before the fault.
Finding NotLoaded(const XmlParseError& domError, const ElementLines& lines, bool empty)
{
    const std::wstring domReason = TrimmedEnd(domError.reason.c_str());

    std::wstring reason;
    long line = 0;
    long column = 0;
    if (empty)
        reason = L"the file is empty";
    else if (domError.line > 0)
    {
        reason = domReason;
        line = domError.line;
        column = domError.column;
    }
    else if (lines.stop)
    {
        reason = lines.stop->reason;
        line = lines.stop->line;
        column = lines.stop->column;
    }
    else
    {
        reason = domReason.empty() || domReason == L"error" ? L"the parser gives no reason" : domReason;
    }

    std::wstring message = L"not well-formed XML: " + reason;
    if (line > 0)
        message += L" (the parser stopped at line " + std::to_wstring(line) + L", column " +
                   std::to_wstring(column) + L")";
    message += L"; the handler does not load such a file and looks for its next copy instead";
    return {line, Severity::Error, message,
            line > 0 ? L"correct the XML at or just after that point" : L"make it a well-formed XML document"};
}

int Report(const std::wstring& file, const std::vector<Finding>& findings, const std::wstring& checked)
{
    size_t errors = 0;
    for (const Finding& finding : findings)
    {
        WriteOut(FormatFinding(file, finding) + L"\n");
        if (finding.severity == Severity::Error)
            ++errors;
    }
    WriteOut(file + L": " + Counted(errors, L"error", L"errors") + L", " +
             Counted(findings.size() - errors, L"warning", L"warnings") + L"; " + checked + L".\n");
    return errors > 0 ? kErrorsFound : kClean;
}

// Lints a file known to be readable. DOM failures end here, while the apartment that
// their error objects belong to is still open.
int CheckReadableFile(const std::wstring& file, const std::wstring& fullPath, bool empty)
{
    try
    {
        DefinitionElements elements;
        XmlParseError parseError;
        if (!ReadDefinitionDocument(fullPath, elements, parseError))
            return Report(file, {NotLoaded(parseError, ReadElementLines(fullPath), empty)}, L"no entries checked");

        // Both parsers see the same elements in the same order; should they ever not,
        // the findings go without lines rather than with wrong ones.
        const ElementLines lines = ReadElementLines(fullPath);
        if (lines.complete && lines.lines.size() == elements.size())
        {
            for (size_t i = 0; i < elements.size(); ++i)
                elements[i].line = lines.lines[i];
        }

        const DefinitionReport report = CheckDefinition(elements);
        return Report(file, report.findings,
                      Counted(static_cast<size_t>(report.menuItems), L"menu item", L"menu items") + L" and " +
                          Counted(static_cast<size_t>(report.separators), L"separator", L"separators") +
                          L" checked");
    }
    catch (const ComError& error)
    {
        WriteError(L"lvmenu check: the XML document service failed on " + file + L" (" +
                   HexCode(static_cast<unsigned long>(error.Error())) + L")\n");
    }
    return kCannotCheck;
}

int CheckFile(const std::wstring& file)
{
    wchar_t fullPath[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameW(file.c_str(), MAX_PATH, fullPath, nullptr);
    if (length == 0 || length >= MAX_PATH)
    {
        WriteError(L"lvmenu check: cannot read " + file + L": the path is not valid or too long\n");
        return kCannotCheck;
    }
    ULONGLONG size = 0;
    std::wstring problem;
    if (!OpenForReading(fullPath, size, problem))
    {
        WriteError(L"lvmenu check: cannot read " + file + L": " + problem + L"\n");
        return kCannotCheck;
    }

    const ComApartment apartment;
    if (FAILED(apartment.Result()))
    {
        WriteError(L"lvmenu check: cannot start COM (" + HexCode(static_cast<unsigned long>(apartment.Result())) +
                   L")\n");
        return kCannotCheck;
    }
    return CheckReadableFile(file, fullPath, size == 0);
}
}

int RunCheckCommand(const std::vector<std::wstring>& arguments)
{
    if (arguments.size() != 1)
    {
        WriteError(L"usage: lvmenu check FILE\n");
        return kCannotCheck;
    }
    try
    {
        return CheckFile(arguments[0]);
    }
    catch (const std::bad_alloc&)
    {
        WriteError(L"lvmenu check: out of memory\n");
    }
    return kCannotCheck;
}
