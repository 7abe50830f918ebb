#include "Definitions.h"

#include <cwchar>
#include <string>
#include <vector>

#include "shellhost/DefinitionText.h"

namespace
{
struct MaskChoice
{
    const wchar_t* mask;
    bool matchesSelection;
};

// Mixed masks: three of four take a whole pass over the names.
constexpr MaskChoice kMasks[] = {
    {L"*.txt", true},
    {L"file*.txt", true},
    {L"*.doc", false},
    {L"f??e*.t?t", true},
};

struct ScopeChoice
{
    const char* element;
    bool admitsFiles;
};

constexpr ScopeChoice kScopes[] = {
    {"", true},
    {"<scope>Files</scope>", true},
    {"<scope min=\"1\">All</scope>", true},
    {"<scope>Directories</scope>", false},
    {"<scope min=\"1\" max=\"5\">Files</scope>", false},
};
}

GeneratedDefinition GenerateDefinition(int entries)
{
    GeneratedDefinition result;
    std::string items;
    for (int i = 0; i < entries; ++i)
    {
        if (i % 10 == 9)
        {
            items += Separator();
            ++result.applyingEntries;
            continue;
        }
        const std::wstring number = std::to_wstring(i);
        std::vector<std::string> values = {
            TextElement("target", L"%USERPROFILE%\\Scripts\\task-" + number),
            TextElement("arguments", L"--quiet --level " + std::to_wstring(i % 7)),
            TextElement("help", L"Runs task " + number + L" over the selected files"),
        };
        bool applies = true;
        if (i % 2)
        {
            // Masked entries admit files by scope, so each one matches its mask.
            const MaskChoice& mask = kMasks[(i / 2) % (sizeof(kMasks) / sizeof(kMasks[0]))];
            values.push_back(TextElement("mask", mask.mask));
            values.push_back("<scope>Files</scope>");
            applies = mask.matchesSelection;
        }
        else
        {
            const ScopeChoice& scope = kScopes[(i / 2) % (sizeof(kScopes) / sizeof(kScopes[0]))];
            if (*scope.element)
                values.push_back(scope.element);
            applies = scope.admitsFiles;
        }
        items += IndentedMenuItem("Task " + std::to_string(i), values);
        result.applyingEntries += applies ? 1 : 0;
    }
    result.xml = MenuFile(items);
    return result;
}

std::wstring SelectedFileName(int index)
{
    wchar_t name[32];
    std::swprintf(name, sizeof(name) / sizeof(name[0]), L"file%05d.txt", index);
    return name;
}

int ExpectedSubCommands(int applyingEntries)
{
    return ExpectedIdsUsed(applyingEntries) - 2;
}

int ExpectedIdsUsed(int applyingEntries)
{
    return applyingEntries + (applyingEntries > 0 ? 1 : 0) + 2 + 2;
}
