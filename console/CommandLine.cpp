#include "console/CommandLine.h"

#include <windows.h>

#include "console/Console.h"

bool IsHelpWord(const std::wstring& word)
{
    return word == L"--help" || word == L"-h" || word == L"-?" || word == L"/?";
}

bool AsksForHelp(const std::vector<std::wstring>& arguments)
{
    for (const std::wstring& argument : arguments)
    {
        if (argument == kEndOfOptions)
            return false;
        if (IsHelpWord(argument))
            return true;
    }
    return false;
}

bool IsOptionWord(const std::wstring& word)
{
    return word.size() > 1 && word[0] == L'-';
}

bool IsSlashOption(const std::wstring& word)
{
    return word.size() > 1 && word[0] == L'/' && word.find_first_of(L"/\\.", 1) == std::wstring::npos &&
           ::GetFileAttributesW(word.c_str()) == INVALID_FILE_ATTRIBUTES;
}

int UsageError(const std::wstring& command, const std::wstring& problem)
{
    WriteError(L"lvmenu " + command + L": " + problem + L"\n");
    return kUsageProblem;
}
