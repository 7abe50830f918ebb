#include "lvmenu/LvmenuRun.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>

#include "Version.h"
#include "shellhost/RegistryView.h"
#include "shellhost/ServerDll.h"
#include "win/FullPath.h"

namespace
{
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
