#include "commands/InstallLocation.h"

#include "commands/ProductNames.h"
#include "win/Win32Handles.h"
#include "win/WholePath.h"

namespace
{
// The registry views the value is read from, in order. A 32-bit installer writes it
// into the 32-bit view, where the 32-bit DLL reads it as its own; the 64-bit DLL
// reads its own view first and then that one.
#ifdef _WIN64
constexpr REGSAM kViews[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
#else
constexpr REGSAM kViews[] = {0};
#endif

InstallLookup ReadInstallDirectory(REGSAM view, wchar_t (&directory)[MAX_PATH]) noexcept
{
    RegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS)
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

// How far a lookup got, for telling the most telling of the views' failures.
int Progress(InstallLookup lookup) noexcept
{
    switch (lookup)
    {
    case InstallLookup::NoProductKey:
        return 0;
    case InstallLookup::NoInstallLocation:
        return 1;
    case InstallLookup::Unusable:
        return 2;
    case InstallLookup::Found:
        break;
    }
    return 3;
}

InstallLookup ReadInstallDirectory(wchar_t (&directory)[MAX_PATH]) noexcept
{
    InstallLookup furthest = InstallLookup::NoProductKey;
    for (const REGSAM view : kViews)
    {
        const InstallLookup found = ReadInstallDirectory(view, directory);
        if (found == InstallLookup::Found)
            return found;
        if (Progress(found) > Progress(furthest))
            furthest = found;
    }
    return furthest;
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
