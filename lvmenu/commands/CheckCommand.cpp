/*
 * Runs the check command: it sorts the arguments into options and one file, makes sure that file
 * can be read, starts COM, lints the file and prints the result. Each stage that fails writes its
 * reason to the error output and ends with the exit code for a file that cannot be checked.
 * Findings and the summary go to normal output, so only a finished lint writes there.
 */
#include "commands/CheckCommand.h"

#include <windows.h>
#include <ole2.h>

#include <new>

#include "check/DefinitionLint.h"
#include "console/CommandLine.h"
#include "console/Console.h"
#include "console/ResultText.h"
#include "win/ComApartment.h"
#include "win/FileBytes.h"
#include "win/FullPath.h"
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
    // A folder gets its own wording before an open is tried. When the attributes cannot be read,
    // the open below decides and supplies the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        problem = L"it is a folder, not a file";
        return false;
    }
    const FileHandle file = OpenFileToRead(path.c_str());
    LARGE_INTEGER length = {};
    if (!file || !::GetFileSizeEx(file.Get(), &length))
    {
        // Taken before any other call can replace the thread's last error.
        const DWORD error = ::GetLastError();
        problem = SystemMessage(error);
        if (problem.empty())
            problem = L"error " + std::to_wstring(error);
        return false;
    }
    size = static_cast<ULONGLONG>(length.QuadPart);
    return true;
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
    // One warning and no error gives 0, but 1 with --strict.
    const bool failed = lint.errors > 0 || (strict && !lint.findings.empty());
    return failed ? kFindingsFound : kClean;
}

int CheckFile(const std::wstring& file, bool strict)
{
    const std::wstring fullPath = FullPath(file);
    ULONGLONG size = 0;
    std::wstring problem;
    // The read test comes before the length test, so a long path that cannot be opened is reported
    // with the system's reason, not for its length.
    if (!OpenForReading(ExtendedLengthPath(fullPath), size, problem))
    {
        WriteError(L"lvmenu check: cannot read " + file + L": " + problem + L"\n");
        return kCannotCheck;
    }
    // MAX_PATH counts the terminating null and size() does not: 259 characters pass, 260 are
    // refused.
    if (fullPath.size() >= MAX_PATH)
    {
        // The handler names its copies within MAX_PATH, so it never loads such a file.
        WriteError(L"lvmenu check: cannot read " + file + L": its full path is " + std::to_wstring(fullPath.size()) +
                   L" characters long, and lvmenu check, like the handler, reads definition files by paths "
                   L"shorter than MAX_PATH (260 characters); copy it to a shorter path to check it\n");
        return kCannotCheck;
    }

    // Declared before the lint runs, so that the apartment outlives it; the lint's result is
    // reported before COM is left.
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

int RunCheckCommand(const std::vector<std::wstring>& arguments)
{
    std::vector<std::wstring> files;
    bool strict = false;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (arguments[i] == kEndOfOptions)
        {
            // Words after the end-of-options mark are file names even when they look like options.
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
    // Counted after the loop, so an unknown option is reported ahead of a wrong number of files.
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
