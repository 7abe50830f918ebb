#include "win/FileBytes.h"

#include <windows.h>

FileHandle OpenFileToRead(const wchar_t* path) noexcept
{
    return FileHandle(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string ReadFileBytes(const std::wstring& path)
{
    const FileHandle file = OpenFileToRead(path.c_str());
    if (!file)
        return {};
    std::string bytes;
    char buffer[65536];
    for (;;)
    {
        DWORD read = 0;
        // A read that fails part-way gives nothing rather than a part that looks whole.
        if (!::ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr))
            return {};
        if (read == 0)
            return bytes;
        bytes.append(buffer, read);
    }
}
