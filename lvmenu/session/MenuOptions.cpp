#include "session/MenuOptions.h"

#include "console/CommandLine.h"

bool ParseNumber(const std::wstring& text, unsigned long low, unsigned long high, unsigned long& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    unsigned long number = 0;
    for (const wchar_t c : text)
    {
        if (c < L'0' || c > L'9')
            return false;
        number = number * 10 + static_cast<unsigned long>(c - L'0');
    }
    if (number < low || number > high)
        return false;
    value = number;
    return true;
}

bool ParseMenuOptions(const std::vector<std::wstring>& arguments, bool showOptions, MenuOptions& options,
                      std::wstring& error)
{
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::wstring& argument = arguments[i];
        if (argument == kEndOfOptions)
        {
            options.positional.insert(options.positional.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      arguments.end());
            return true;
        }
        if (argument == L"--explain" && showOptions)
        {
            options.explain = true;
        }
        else if (argument == L"--dll" || argument == L"--first-id" || argument == L"--file")
        {
            if (i + 1 == arguments.size())
            {
                error = argument + L" needs a value";
                return false;
            }
            const std::wstring& value = arguments[++i];
            if (argument == L"--dll" || argument == L"--file")
            {
                (argument == L"--dll" ? options.dllPath : options.draftFile) = value;
                continue;
            }
            unsigned long firstId = 0;
            if (!ParseNumber(value, 1, kLastCommandId, firstId))
            {
                error = L"--first-id takes a number from 1 to " + std::to_wstring(kLastCommandId) + L", not " + value;
                return false;
            }
            options.firstId = static_cast<UINT>(firstId);
        }
        else if (IsOptionWord(argument))
        {
            error = L"unknown option " + argument;
            return false;
        }
        else
        {
            options.positional.push_back(argument);
        }
    }
    return true;
}
