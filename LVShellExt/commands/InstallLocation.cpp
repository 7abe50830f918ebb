#include "commands/InstallLocation.h"

#include "Win32Handles.h"
#include "WholePath.h"

namespace
{
constexpr wchar_t kProductKey[] = L"SOFTWARE\\Kestrane Software\\Lorvane";
constexpr wchar_t kInstallLocationValue[] = L"InstallLocation";

InstallLookup ReadInstallDirectory(wchar_t (&directory)[MAX_PATH]) noexcept
{
    RegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
        return InstallLookup::NoProductKey;

    // The value's type is not trusted either way: the data are read as text.
    DWORD type = REG_SZ;
    DWORD size = sizeof(directory);
    const LSTATUS status = ::RegQueryValueExW(key.Get(), kInstallLocationValue, nullptr, &type,
                                              reinterpret_cast<BYTE*>(directory), &size);
    if (status == ERROR_MORE_DATA)
        return InstallLookup::Unusable;
    if (status != ERROR_SUCCESS)
        return InstallLookup::NoInstallLocation;

    const DWORD characters = size / sizeof(wchar_t);
    if (characters == 0 || directory[characters - 1] != L'\0')
    {
        // Data that fill the whole field without a terminator may have been cut.
        if (characters >= MAX_PATH)
            return InstallLookup::Unusable;
        directory[characters] = L'\0';
    }
    // An empty directory would make the joined name a relative path, resolved
    // against whatever current directory or search path the host has.
    return directory[0] != L'\0' ? InstallLookup::Found : InstallLookup::Unusable;
}
}

InstallLookup LookUpInstalledFile(const wchar_t* fileName, wchar_t (&path)[MAX_PATH]) noexcept
{
    path[0] = L'\0';
    const InstallLookup found = ReadInstallDirectory(path);
    if (found != InstallLookup::Found)
    {
        path[0] = L'\0';
        return found;
    }

    if (!AppendWholePath(path, fileName))
    {
        path[0] = L'\0';
        return InstallLookup::Unusable;
    }
    return InstallLookup::Found;
}
