#include "Definitions.h"

#include <cstdio>

namespace
{
struct MaskChoice
{
    const char* mask;
    bool matchesSelection;
};

// Mixed masks: three of four take a whole pass over the names.
constexpr MaskChoice kMasks[] = {
    {"*.txt", true},
    {"file*.txt", true},
    {"*.doc", false},
    {"f??e*.t?t", true},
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

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (const char* c = text; *c; ++c)
        wide.push_back(static_cast<wchar_t>(*c));
    return wide;
}
}

GeneratedDefinition GenerateDefinition(int entries)
{
    GeneratedDefinition result;
    result.xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<menu>\n";
    char text[512];
    for (int i = 0; i < entries; ++i)
    {
        if (i % 10 == 9)
        {
            result.xml += "  <separator/>\n";
            ++result.applyingEntries;
            continue;
        }
        std::snprintf(text, sizeof(text),
                      "  <menuItem>\n"
                      "    <name>Task %d</name>\n"
                      "    <target>%%USERPROFILE%%\\Scripts\\task-%d</target>\n"
                      "    <arguments>--quiet --level %d</arguments>\n"
                      "    <help>Runs task %d over the selected files</help>\n",
                      i, i, i % 7, i);
        result.xml += text;
        bool applies = true;
        if (i % 2)
        {
            // Masked entries admit files by scope, so each one matches its mask.
            const MaskChoice& mask = kMasks[(i / 2) % (sizeof(kMasks) / sizeof(kMasks[0]))];
            std::snprintf(text, sizeof(text), "    <mask>%s</mask>\n    <scope>Files</scope>\n", mask.mask);
            result.xml += text;
            result.masks.push_back(Widen(mask.mask));
            applies = mask.matchesSelection;
        }
        else
        {
            const ScopeChoice& scope = kScopes[(i / 2) % (sizeof(kScopes) / sizeof(kScopes[0]))];
            if (*scope.element)
            {
                result.xml += "    ";
                result.xml += scope.element;
                result.xml += "\n";
            }
            applies = scope.admitsFiles;
        }
        result.xml += "  </menuItem>\n";
        result.applyingEntries += applies ? 1 : 0;
    }
    result.xml += "</menu>\n";
    return result;
}

std::wstring SelectedFileName(int index)
{
    wchar_t name[32];
    std::swprintf(name, sizeof(name) / sizeof(name[0]), L"file%05d.txt", index);
    return name;
}

int ExpectedIdsUsed(int applyingEntries)
{
    return applyingEntries + (applyingEntries > 0 ? 1 : 0) + 2 + 2;
}
