#include "commands/ScriptRequest.h"

#include <utility>

#include "commands/MainApplication.h"
#include "commands/UserTexts.h"
#include "win/Win32Handles.h"

namespace
{
bool WriteAll(HANDLE file, const void* data, DWORD bytes) noexcept
{
    DWORD written = 0;
    if (!::WriteFile(file, data, bytes, &written, nullptr))
        return false;
    if (written == bytes)
        return true;
    // A write that stops short without an error of its own ran out of room; without
    // this the user would be told whatever the last error happened to be.
    ::SetLastError(ERROR_DISK_FULL);
    return false;
}

// Removes a file list that was never handed to the application.
void DiscardFileList(wchar_t (&path)[MAX_PATH]) noexcept
{
    if (path[0] == L'\0')
        return;
    ::DeleteFileW(path);
    path[0] = L'\0';
}
}

FileListResult WriteFileList(const SelectionList& selection, wchar_t (&path)[MAX_PATH]) noexcept
{
    path[0] = L'\0';

    wchar_t directory[MAX_PATH] = {};
    const DWORD directoryLength = ::GetTempPathW(MAX_PATH, directory);
    if (directoryLength == 0 || directoryLength >= MAX_PATH)
        return FileListResult::NoTempDirectory;

    if (::GetTempFileNameW(directory, L"tmp", 0, path) == 0)
    {
        path[0] = L'\0';
        return FileListResult::NoTempName;
    }

    FileHandle file(
        ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return FileListResult::NotOpened;

    static constexpr wchar_t kLineBreak[] = L"\r\n";
    for (const SelectedItem& item : selection)
    {
        if (!WriteAll(file.Get(), item.path.data(), static_cast<DWORD>(item.path.size() * sizeof(wchar_t))))
            return FileListResult::PathNotWritten;
        if (!WriteAll(file.Get(), kLineBreak, sizeof(kLineBreak) - sizeof(wchar_t)))
            return FileListResult::LineBreakNotWritten;
    }

    // Closed here rather than by the owner, because a failed close is a failed list.
    if (!::CloseHandle(file.Release()))
        return FileListResult::NotClosed;
    return FileListResult::Written;
}

bool ExpandTarget(const wchar_t* target, std::wstring& expanded)
{
    // The variables may change between the two calls, so ask until the size holds.
    DWORD capacity = ::ExpandEnvironmentStringsW(target, nullptr, 0);
    while (capacity != 0)
    {
        std::wstring buffer(capacity, L'\0');
        const DWORD needed = ::ExpandEnvironmentStringsW(target, &buffer[0], capacity);
        if (needed == 0)
            return false;
        if (needed <= capacity)
        {
            buffer.resize(needed - 1);
            expanded = std::move(buffer);
            return true;
        }
        capacity = needed;
    }
    return false;
}

std::wstring ScriptRunParameters(const wchar_t* target, const wchar_t* arguments, const wchar_t* fileList)
{
    std::wstring parameters = L"/runScript \"";
    parameters += target;
    parameters += L"\" /scriptArguments \"";
    parameters += arguments;
    parameters += L"\" /fileList \"";
    parameters += fileList;
    parameters += L"\" /deleteFileList";
    return parameters;
}

std::wstring RunScriptRequest(const MenuCommand& command, const SelectionList& selection,
                              const wchar_t* applicationPath, wchar_t (&fileListPath)[MAX_PATH],
                              std::wstring* handedOver)
{
    std::wstring target;
    if (!ExpandTarget(command.target.c_str(), target))
        return TargetNotExpandedText(command.target.c_str(), ::GetLastError());

    if (WriteFileList(selection, fileListPath) != FileListResult::Written)
    {
        const DWORD error = ::GetLastError();
        DiscardFileList(fileListPath);
        return FileListNotWrittenText(error);
    }

    std::wstring parameters;
    try
    {
        parameters = ScriptRunParameters(target.c_str(), command.arguments.c_str(), fileListPath);
    }
    catch (...)
    {
        // Running out of memory here must not leave the list behind either.
        DiscardFileList(fileListPath);
        throw;
    }
    if (!FitsCommandLine(::lstrlenW(applicationPath), parameters.size()))
    {
        DiscardFileList(fileListPath);
        // The limit counts the terminating null, which the user never sees.
        return CommandLineTooLongText(kMaxCommandLine - 1);
    }

    const DWORD started = StartMainApplication(applicationPath, parameters.c_str());
    if (started != ERROR_SUCCESS)
    {
        DiscardFileList(fileListPath);
        return NotStartedText(applicationPath, started);
    }
    if (handedOver)
        *handedOver = std::move(parameters);
    return {};
}
