#include "BenchWorld.h"

#include <windows.h>

#include "Definitions.h"
#include "Win32Handles.h"

namespace
{
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kDefinitionInFolder[] = L"\\Kestrane Software\\Lorvane\\ShellMenu.xml";

bool ReadShellFolder(const wchar_t* name, std::wstring& value)
{
    wchar_t text[MAX_PATH * 2] = {};
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                       nullptr, text, &bytes) != ERROR_SUCCESS)
        return false;
    value = text;
    return true;
}

bool WriteShellFolder(const wchar_t* name, const std::wstring& path)
{
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, name, REG_EXPAND_SZ, path.c_str(),
                             static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
}

BenchWorld::BenchWorld()
    : saved_{{L"AppData", false, {}}, {L"Local AppData", false, {}}},
      filesFolder_(folder_.AddFolder(L"Selection"))
{
    for (SavedFolder& saved : saved_)
        saved.present = ReadShellFolder(saved.name, saved.value);
    redirected_ = WriteShellFolder(L"AppData", folder_.AddFolder(L"Roaming")) &&
                  WriteShellFolder(L"Local AppData", folder_.AddFolder(L"Local"));
}

BenchWorld::~BenchWorld()
{
    for (const SavedFolder& saved : saved_)
    {
        if (saved.present)
            WriteShellFolder(saved.name, saved.value);
        else
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, saved.name);
    }
}

std::wstring BenchWorld::WriteDefinition(const std::string& xml) const
{
    const std::wstring path = folder_.Path() + L"\\Roaming" + kDefinitionInFolder;
    CreateFolders(path.substr(0, path.find_last_of(L'\\')));
    WriteFileBytes(path, xml);
    return path;
}

std::vector<std::wstring> BenchWorld::SelectedFiles(int count)
{
    for (; filesCreated_ < count; ++filesCreated_)
    {
        const std::wstring path = filesFolder_ + L"\\" + SelectedFileName(filesCreated_);
        FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    }
    std::vector<std::wstring> paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths.push_back(filesFolder_ + L"\\" + SelectedFileName(i));
    return paths;
}
