#include "win/NetworkPaths.h"

#include <shlwapi.h>

bool NetworkPathTest::OnNetwork(const std::wstring& path)
{
    if (::PathIsUNCW(path.c_str()))
        return true;
    if (path.size() < 2 || path[1] != L':')
        return false;

    // Drive letters are ASCII.
    wchar_t drive = path[0];
    if (drive >= L'a' && drive <= L'z')
        drive = static_cast<wchar_t>(drive - L'a' + L'A');
    if (askedDrives_.find(drive) == std::wstring::npos)
    {
        askedDrives_ += drive;
        const wchar_t root[] = {drive, L':', L'\\', L'\0'};
        if (::GetDriveTypeW(root) == DRIVE_REMOTE)
            remoteDrives_ += drive;
    }
    return remoteDrives_.find(drive) != std::wstring::npos;
}
