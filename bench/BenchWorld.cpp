#include "BenchWorld.h"

#include <windows.h>

#include "Definitions.h"
#include "win/Win32Handles.h"
#include "shell/ShellFolders.h"

namespace
{
constexpr wchar_t kDefinitionInFolder[] = L"\\Kestrane Software\\Lorvane\\ShellMenu.xml";
}

BenchWorld::BenchWorld()
    : saved_{{L"AppData", false, {}}, {L"Local AppData", false, {}}},
      filesFolder_(folder_.AddFolder(L"Selection"))
{
    for (SavedFolder& saved : saved_)
        saved.present = ReadShellFolder(saved.name, saved.value);
    redirected_ = WriteShellFolder(L"AppData", folder_.AddFolder(L"Roaming")) == ERROR_SUCCESS &&
                  WriteShellFolder(L"Local AppData", folder_.AddFolder(L"Local")) == ERROR_SUCCESS;
}

BenchWorld::~BenchWorld()
{
    for (const SavedFolder& saved : saved_)
    {
        if (saved.present)
            WriteShellFolder(saved.name, saved.value);
        else
            RemoveShellFolder(saved.name);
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
