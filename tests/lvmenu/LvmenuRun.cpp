#include "lvmenu/LvmenuRun.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <utility>

#include "Version.h"
#include "shellhost/RegistryView.h"
#include "shellhost/ServerDll.h"
#include "win/FullPath.h"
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

std::wstring CommandLine(const std::vector<std::wstring>& arguments)
{
    std::wstring commandLine;
    for (const std::wstring& argument : arguments)
        commandLine += (commandLine.empty() ? L"" : L" ") + QuoteArgument(argument);
    return commandLine;
}
}

ProgramRun Lvmenu(const std::vector<std::wstring>& arguments)
{
    return RunConsoleProgram(L"lvmenu.exe", CommandLine(arguments));
}

SeparateRun LvmenuSeparately(const std::vector<std::wstring>& arguments)
{
    return RunConsoleProgramSeparately(L"lvmenu.exe", CommandLine(arguments));
}

std::wstring PackageFile()
{
    return L"LVShellExt-" + std::to_wstring(LV_VERSION_MAJOR) + L"." + std::to_wstring(LV_VERSION_MINOR) + L"." +
           std::to_wstring(LV_VERSION_PATCH) + L"-" + (WindowsIs64Bit() ? L"x64" : L"x86") + L".msi";
}

std::vector<std::wstring> WithDll(std::vector<std::wstring> arguments)
{
    arguments.insert(arguments.begin() + 1, {L"--dll", BuiltServerPath()});
    return arguments;
}

std::vector<std::wstring> Lines(const std::wstring& output)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find(L'\n', start);
        if (end == std::wstring::npos)
            end = output.size();
        std::wstring line = output.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::vector<std::wstring> LinesAfter(const std::wstring& output, const std::wstring& prefix)
{
    std::vector<std::wstring> found;
    for (const std::wstring& line : Lines(output))
    {
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line.substr(prefix.size()));
    }
    return found;
}

bool HasLine(const std::wstring& output, const std::wstring& line)
{
    for (const std::wstring& candidate : Lines(output))
    {
        if (candidate == line)
            return true;
    }
    return false;
}

bool HasLineStarting(const std::wstring& output, const std::wstring& prefix)
{
    return !LinesAfter(output, prefix).empty();
}

std::vector<std::wstring> Block(const std::wstring& output, const std::wstring& first, size_t count)
{
    const std::vector<std::wstring> lines = Lines(output);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].compare(0, first.size(), first) == 0)
        {
            const size_t end = std::min(lines.size(), i + count);
            return std::vector<std::wstring>(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                             lines.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }
    return {};
}

std::wstring ServerDllFullPath()
{
    return FullPath(BuiltServerPath());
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
