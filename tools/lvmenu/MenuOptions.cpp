#include "MenuOptions.h"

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

bool ParseMenuOptions(const std::vector<std::wstring>& arguments, bool allowExplain, MenuOptions& options,
                      std::wstring& error)
{
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::wstring& argument = arguments[i];
        if (argument == L"--explain" && allowExplain)
        {
            options.explain = true;
        }
        else if (argument == L"--dll" || argument == L"--first-id")
        {
            if (i + 1 == arguments.size())
            {
                error = argument + L" needs a value";
                return false;
            }
            const std::wstring& value = arguments[++i];
            if (argument == L"--dll")
            {
                options.dllPath = value;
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
        else if (argument.size() > 2 && argument.compare(0, 2, L"--") == 0)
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
