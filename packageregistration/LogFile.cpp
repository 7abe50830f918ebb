#include "LogFile.h"

#include <windows.h>

#include <vector>

#include "WriteAccess.h"
#include "console/ResultText.h"
#include "win/LastError.h"
#include "win/WholePath.h"

namespace
{
std::wstring FinalPath(HANDLE handle)
{
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length >= path.size())
    {
        path.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    }
    return length && length < path.size() ? std::wstring(path.data(), length) : std::wstring();
}

// Whether the open file is the one of that name in that folder, and not one that a
// link led to: Windows opens the link itself when asked, but Wine follows the
// symbolic links of its host all the same.
bool IsNamedFile(HANDLE file, const std::wstring& folder, const std::wstring& path)
{
    const FileHandle opened(::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened)
        return false;
    const std::wstring folderPath = FinalPath(opened.Get());
    const std::wstring filePath = FinalPath(file);
    const std::wstring expected = JoinedPath(folderPath, path.substr(path.find_last_of(L'\\') + 1));
    return !folderPath.empty() &&
           ::CompareStringOrdinal(expected.c_str(), -1, filePath.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Empty for a plain file on a disk with one name, the one asked for.
std::wstring NotPlainFile(HANDLE file, const std::wstring& folder, const std::wstring& path)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return L"it is not a file on a disk";
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!::GetFileInformationByHandle(file, &information))
        return L"it cannot be read (" + ResultText(LastErrorResult()) + L")";
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return L"it is a link (a reparse point)";
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return L"it is a folder";
    if (information.nNumberOfLinks != 1)
        return L"it has " + std::to_wstring(information.nNumberOfLinks) + L" names (hard links)";
    if (!IsNamedFile(file, folder, path))
        return L"it is a link to another file";
    return {};
}
}

FileHandle OpenLogFile(const std::wstring& path, const std::wstring& program, std::wstring& refusal)
{
    const std::wstring folder = FolderAbove(path);
    refusal = folder.empty() ? L"it names no file in a folder" : OthersCanChange(folder, program);
    if (!refusal.empty())
        return {};
    // Made only where nothing is there, so that a link that leads nowhere makes nothing.
    constexpr DWORD kAccess = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES;
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
    constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    FileHandle file(::CreateFileW(path.c_str(), kAccess, kShare, nullptr, OPEN_EXISTING, kFlags, nullptr));
    if (!file && ::GetLastError() == ERROR_FILE_NOT_FOUND)
        file.Reset(::CreateFileW(path.c_str(), kAccess, kShare, nullptr, CREATE_NEW, kFlags, nullptr));
    if (!file)
    {
        refusal = L"it cannot be opened (" + ResultText(LastErrorResult()) + L")";
        return {};
    }
    refusal = NotPlainFile(file.Get(), folder, path);
    if (!refusal.empty())
        return {};
    return file;
}
