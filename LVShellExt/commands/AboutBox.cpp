#include "commands/AboutBox.h"

#include <memory>
#include <new>

#include "commands/ProductName.h"
#include "win/ThisModule.h"

namespace
{
constexpr wchar_t kNotice[] = L"\r\n\r\n"
                              L"Copyright (C) Kestrane Software. All rights reserved.\r\n"
                              L"Runs your Lorvane scripts from the Explorer context menu.";
}

bool ReadModuleVersion(WORD& major, WORD& minor, WORD& build, WORD& revision) noexcept
{
    wchar_t modulePath[MAX_PATH] = {};
    const DWORD pathLength = ::GetModuleFileNameW(ThisModule(), modulePath, MAX_PATH);
    if (pathLength == 0 || pathLength >= MAX_PATH)
        return false;

    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(modulePath, &handle);
    if (size == 0)
        return false;

    // Without memory for the block the box simply shows no version.
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]);
    if (!block || !::GetFileVersionInfoW(modulePath, handle, size, block.get()))
        return false;

    void* value = nullptr;
    UINT valueLength = 0;
    if (!::VerQueryValueW(block.get(), L"\\", &value, &valueLength) || !value ||
        valueLength < sizeof(VS_FIXEDFILEINFO))
        return false;

    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    major = HIWORD(fixed->dwFileVersionMS);
    minor = LOWORD(fixed->dwFileVersionMS);
    build = HIWORD(fixed->dwFileVersionLS);
    revision = LOWORD(fixed->dwFileVersionLS);
    return true;
}

std::wstring AboutText(WORD major, WORD minor)
{
    return std::wstring(kProductName) + L" v" + std::to_wstring(major) + L"." + std::to_wstring(minor) + kNotice;
}

std::wstring AboutText()
{
    return std::wstring(kProductName) + kNotice;
}

void ShowAboutBox(HWND owner)
{
    WORD major = 0, minor = 0, build = 0, revision = 0;
    const std::wstring text = ReadModuleVersion(major, minor, build, revision) ? AboutText(major, minor) : AboutText();
    ::MessageBoxW(owner, text.c_str(), kProductName, MB_OK | MB_ICONINFORMATION);
}
