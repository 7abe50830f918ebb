#include "support/ProgramText.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "support/ConsoleProgram.h"

std::wstring ArgumentLine(const std::vector<std::wstring>& arguments)
{
    std::wstring line;
    for (const std::wstring& argument : arguments)
        line += (line.empty() ? L"" : L" ") + QuoteArgument(argument);
    return line;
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
