#include "support/WindowsBuild.h"

#include <cwchar>
#include <string>
#include <utility>

#include "win/Win32Handles.h"

namespace
{
constexpr wchar_t kVersionKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";

bool SetVersionValue(REGSAM view, const wchar_t* name, DWORD type, const void* data, size_t size)
{
    RegKey key;
    return ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kVersionKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, key.Put(),
                             nullptr) == ERROR_SUCCESS &&
           ::RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)) ==
               ERROR_SUCCESS;
}
}

bool SetWindowsBuild(DWORD build)
{
    const std::wstring number = std::to_wstring(build);
    const DWORD major = 10;
    const DWORD minor = 0;
    bool written = true;
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
    {
        for (const auto& [name, text] : {std::pair<const wchar_t*, std::wstring>{L"CurrentVersion", L"6.3"},
                                         {L"CurrentBuild", number},
                                         {L"CurrentBuildNumber", number}})
            written = SetVersionValue(view, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t)) && written;
        written = SetVersionValue(view, L"CurrentMajorVersionNumber", REG_DWORD, &major, sizeof(major)) && written;
        written = SetVersionValue(view, L"CurrentMinorVersionNumber", REG_DWORD, &minor, sizeof(minor)) && written;
    }
    return written;
}

WindowsBuildOverride::WindowsBuildOverride(DWORD build)
{
    RegKey key;
    wchar_t previous[16] = {};
    DWORD size = sizeof(previous) - sizeof(wchar_t);
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVersionKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.Put()) ==
            ERROR_SUCCESS &&
        ::RegQueryValueExW(key.Get(), L"CurrentBuildNumber", nullptr, nullptr, reinterpret_cast<BYTE*>(previous),
                           &size) == ERROR_SUCCESS)
        previous_ = static_cast<DWORD>(std::wcstoul(previous, nullptr, 10));
    written_ = previous_ != 0 && SetWindowsBuild(build);
}

WindowsBuildOverride::~WindowsBuildOverride()
{
    if (written_)
        SetWindowsBuild(previous_);
}
