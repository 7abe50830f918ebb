#include "commands/AboutBox.h"

#include "commands/ProductNames.h"
#include "commands/UserTexts.h"
#include "win/FileVersion.h"
#include "win/ThisModule.h"

bool ReadModuleVersion(WORD& major, WORD& minor, WORD& build, WORD& revision) noexcept
{
    wchar_t modulePath[MAX_PATH] = {};
    const DWORD pathLength = ::GetModuleFileNameW(ThisModule(), modulePath, MAX_PATH);
    if (pathLength == 0 || pathLength >= MAX_PATH)
        return false;
    VS_FIXEDFILEINFO fixed = {};
    if (!ReadFileVersion(modulePath, fixed))
        return false;
    major = HIWORD(fixed.dwFileVersionMS);
    minor = LOWORD(fixed.dwFileVersionMS);
    build = HIWORD(fixed.dwFileVersionLS);
    revision = LOWORD(fixed.dwFileVersionLS);
    return true;
}

std::wstring AboutText(WORD major, WORD minor)
{
    return std::wstring(kProductName) + L" v" + std::to_wstring(major) + L"." + std::to_wstring(minor) + kAboutNotice;
}

std::wstring AboutText()
{
    return std::wstring(kProductName) + kAboutNotice;
}

void ShowAboutBox(HWND owner)
{
    WORD major = 0, minor = 0, build = 0, revision = 0;
    const std::wstring text = ReadModuleVersion(major, minor, build, revision) ? AboutText(major, minor) : AboutText();
    ::MessageBoxW(owner, text.c_str(), kProductName, MB_OK | MB_ICONINFORMATION);
}
