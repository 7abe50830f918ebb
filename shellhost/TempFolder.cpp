#include "shellhost/TempFolder.h"

#include <windows.h>

#include "win/WholePath.h"
#include "win/Win32Handles.h"

TempFolder::TempFolder()
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    static LONG sequence = 0;
    path_ = std::wstring(temp) + L"lv-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(::InterlockedIncrement(&sequence));
    CreateFolders(path_);
}

namespace
{
// Deletes a folder and everything below it, through extended-length paths so that
// items beyond MAX_PATH go too. SHFileOperation is not used: under Wine it fails on
// such paths, and empties the current folder instead.
void DeleteTree(const std::wstring& folder)
{
    const std::wstring extended = ExtendedLengthPath(folder);
    WIN32_FIND_DATAW found = {};
    const FindHandle search(::FindFirstFileW((extended + L"\\*").c_str(), &found));
    if (search)
    {
        do
        {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring item = folder + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                DeleteTree(item);
            else
            {
                ::SetFileAttributesW(ExtendedLengthPath(item).c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(ExtendedLengthPath(item).c_str());
            }
        } while (::FindNextFileW(search.Get(), &found));
    }
    ::RemoveDirectoryW(extended.c_str());
}
}

TempFolder::~TempFolder()
{
    DeleteTree(path_);
}

std::wstring TempFolder::AddFile(const std::wstring& name, const std::string& bytes) const
{
    const std::wstring path = *this / name;
    WriteFileBytes(path, bytes);
    return path;
}

std::wstring TempFolder::AddFolder(const std::wstring& name) const
{
    const std::wstring path = *this / name;
    CreateFolders(path);
    return path;
}

void CreateFolders(const std::wstring& path)
{
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        ::CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    ::CreateDirectoryW(path.c_str(), nullptr);
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    CreateFolders(path.substr(0, path.find_last_of(L'\\')));
    FileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file && !bytes.empty())
        ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool PathExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> FolderContents(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}
