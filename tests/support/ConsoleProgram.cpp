/*
 * Runs a console program to its end and returns its exit code and decoded output. Both public
 * runners go through RunWithStreams, which reads standard output from a pipe; they differ in
 * whether standard error shares that pipe or goes to a temporary file. When the program cannot be
 * started, the current test fails and the exit code is ~0u.
 */
#include "support/ConsoleProgram.h"

#include <gtest/gtest.h>

#include "shellhost/ServerDll.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

std::wstring QuoteArgument(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    // Counts a run of backslashes not yet written, since what follows the run decides whether it
    // is doubled.
    size_t backslashes = 0;
    for (const wchar_t c : argument)
    {
        if (c == L'\\')
        {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

namespace
{
// Starts the program with its output on `output` and its errors on `errors`, reads the
// output to its end and waits for the exit.
DWORD RunWithStreams(const std::wstring& program, const std::wstring& arguments, HANDLE errors, std::string& bytes)
{
    // The child can use the pipe only through an inheritable handle. CreatePipe makes both ends
    // so, and the read end is then taken back out of inheritance.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
    {
        ADD_FAILURE() << "CreatePipe failed, error " << ::GetLastError();
        return ~0u;
    }
    KernelHandle reader(readEnd);
    KernelHandle writer(writeEnd);
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = errors ? errors : writeEnd;

    // C:\x.exe and \\server\x.exe are used as given; lvmenu.exe is looked for in
    // ProgramDirectory().
    const bool fullPath = program.size() > 2 && (program[1] == L':' || program.compare(0, 2, L"\\\\") == 0);
    const std::wstring path = fullPath ? program : ProgramDirectory() + program;
    // Wine answers ERROR_INTERNAL_ERROR when the new process ended before it reported
    // its start, as now and then happens to a start on a heavily loaded machine; a
    // program that cannot start fails every try.
    PROCESS_INFORMATION process = {};
    // Starting from the retryable error lets the loop make its first try; any other result ends
    // it.
    DWORD startError = ERROR_INTERNAL_ERROR;
    for (int attempt = 0; attempt < 3 && startError == ERROR_INTERNAL_ERROR; ++attempt)
    {
        // Rebuilt for each try because CreateProcessW may modify the buffer. The arguments are
        // appended as they are, so the caller quotes them.
        std::wstring commandLine = QuoteArgument(path) + L" " + arguments;
        startError = ::CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process)
                         ? ERROR_SUCCESS
                         : ::GetLastError();
    }
    if (startError != ERROR_SUCCESS)
    {
        ADD_FAILURE() << "cannot start " << std::string(path.begin(), path.end()) << ", error " << startError;
        return ~0u;
    }
    KernelHandle processHandle(process.hProcess);
    KernelHandle threadHandle(process.hThread);
    // The parent's write end must be closed before reading; while it is open, ReadFile would never
    // see the end of the pipe.
    writer.Reset();

    char buffer[4096];
    DWORD read = 0;
    // Reading comes before the wait: a child that fills the pipe blocks until someone reads, and
    // would never exit.
    while (::ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read != 0)
        bytes.append(buffer, read);

    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = ~0u;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}
}

ProgramRun RunConsoleProgram(const std::wstring& program, const std::wstring& arguments)
{
    std::string bytes;
    const DWORD exitCode = RunWithStreams(program, arguments, nullptr, bytes);
    // Decoded only once all bytes are in, so a UTF-8 character split between two reads stays
    // whole.
    return {exitCode, FromUtf8(bytes)};
}

SeparateRun RunConsoleProgramSeparately(const std::wstring& program, const std::wstring& arguments)
{
    wchar_t folder[MAX_PATH] = {};
    wchar_t name[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"err", 0, name);
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    // GetTempFileNameW has already created the file, so CREATE_ALWAYS reopens it empty. It is
    // deleted when its last handle closes.
    const FileHandle errors(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                          CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!errors)
    {
        ADD_FAILURE() << "cannot create a file for standard error, error " << ::GetLastError();
        return {~0u, {}, {}};
    }
    std::string bytes;
    const DWORD exitCode = RunWithStreams(program, arguments, errors.Get(), bytes);

    // The child has exited by now. Its inherited handle shares this one's file position, which its
    // writes moved forward, hence the rewind before reading.
    std::string errorBytes;
    char buffer[4096];
    DWORD read = 0;
    ::SetFilePointer(errors.Get(), 0, nullptr, FILE_BEGIN);
    while (::ReadFile(errors.Get(), buffer, sizeof(buffer), &read, nullptr) && read != 0)
        errorBytes.append(buffer, read);
    return {exitCode, FromUtf8(bytes), FromUtf8(errorBytes)};
}
