#include "definitions/EntryRuleCases.h"

#include <climits>

#include "shellhost/DefinitionText.h"

namespace
{
std::vector<std::wstring> TenFiles()
{
    std::vector<std::wstring> names;
    for (int i = 0; i < 10; ++i)
        names.push_back(L"f" + std::to_wstring(i) + L".txt");
    return names;
}

std::vector<std::wstring> TenFilesAndDocs()
{
    std::vector<std::wstring> names = TenFiles();
    names.push_back(L"Docs\\");
    return names;
}
}

const std::vector<EntryRuleCase>& EntryRuleCases()
{
    static const std::vector<EntryRuleCase> cases = {
        {"defaults: every selection", L"All", -1, -1, L"*.*", {L"README", L"Docs\\"}, true},
        {"no rules", nullptr, -1, -1, L"*.*", {L"a.jpg", L"Docs\\"}, true},
        {"Files, files alone", L"Files", -1, -1, L"*.*", TenFiles(), true},
        {"Files, files only", L"Files", -1, -1, L"*.*", {L"a.jpg", L"b.jpg"}, true},
        {"Files, a directory among ten files", L"Files", -1, -1, L"*.*", TenFilesAndDocs(), false},
        {"Files, a directory, bounds that would admit", L"Files", 1, 20, L"*.*", TenFilesAndDocs(), false},
        {"Files, max 0", L"Files", -1, 0, L"*.*", {L"a.jpg"}, false},
        {"Directories, a file selected", L"Directories", -1, -1, L"*.*", {L"a.txt", L"Docs\\"}, false},
        {"Directories, a file", L"Directories", -1, -1, L"*.*", {L"a.jpg"}, false},
        {"Directories min 2, one directory", L"Directories", 2, -1, L"*.*", {L"Docs\\"}, false},
        {"Directories min 2, two directories", L"Directories", 2, -1, L"*.*", {L"Docs\\", L"Projects\\"}, true},
        {"All max 3, four items", L"All", -1, 3, L"*.*", {L"a.txt", L"README", L"Docs\\", L"Projects\\"}, false},
        {"All max 3, four items of both kinds", L"All", -1, 3, L"*.*", {L"a.jpg", L"b.jpg", L"README", L"Docs\\"},
         false},
        {"All max 3, three items", L"All", -1, 3, L"*.*", {L"a.txt", L"README", L"Docs\\"}, true},
        {"All counts files and directories", L"All", -1, 1, L"*.*", {L"a.txt", L"Docs\\"}, false},
        {"Files counts the files", L"Files", 2, 2, L"*.*", {L"a.txt", L"README"}, true},
        {"no scope text, min 2, one item", nullptr, 2, -1, L"*.*", {L"a.jpg"}, false},
        {"no scope text, min 2, two items", nullptr, 2, -1, L"*.*", {L"a.jpg", L"Docs\\"}, true},
        {"min -5 is no lower bound", L"All", -5, -1, L"*.*", {L"a.txt"}, true},
        {"min -5 is no bound with Files", L"Files", -5, -1, L"*.*", {L"a.jpg"}, true},
        {"max -5 admits nothing", L"All", -1, -5, L"*.*", {}, false, false},
        {"max -5 admits no file", L"Files", -1, -5, L"*.*", {L"a.jpg"}, false},
        {"max -1 is no bound", nullptr, -1, -1, L"*.*", {L"a.jpg", L"b.jpg", L"Docs\\"}, true},
        {"max 0 with scope Files, nothing counted", L"Files", -1, 0, L"*.*", {}, true, false},
        {"max 0 with scope Files, one file", L"Files", -1, 0, L"*.*", {L"a.txt"}, false},
        {"saturated bounds", L"All", INT_MIN, INT_MAX, L"*.*", {L"a.txt"}, true},
        {"min above every count", L"All", INT_MAX, -1, L"*.*", {L"a.txt"}, false},
        {"three items, min 3 max 3", nullptr, 3, 3, L"*.*", {L"a.jpg", L"b.jpg", L"Docs\\"}, true},
        {"three items, min 4", nullptr, 4, -1, L"*.*", {L"a.jpg", L"b.jpg", L"Docs\\"}, false},
        {"files and a folder, Files", L"Files", -1, -1, L"*.*", {L"a.jpg", L"b.jpg", L"Docs\\"}, false},
        {"files and a folder, Directories", L"Directories", -1, -1, L"*.*", {L"a.jpg", L"b.jpg", L"Docs\\"}, false},
        {"two files, exactly 2 Files", L"Files", 2, 2, L"*.*", {L"a.jpg", L"b.jpg"}, true},
        {"one folder, exactly 1 Directories", L"Directories", 1, 1, L"*.*", {L"Docs\\"}, true},

        {"*.* passes a name without a dot", L"All", -1, -1, L"*.*", {L"README", L"Docs\\"}, true},
        {"*.txt fails README", L"All", -1, -1, L"*.txt", {L"README", L"Docs\\"}, false},
        {"another mask tests names without a dot", nullptr, -1, -1, L"*.txt", {L"README"}, false},
        {"every item is tested", L"All", -1, -1, L"*.txt", {L"a.txt", L"README"}, false},
        {"every item must match the mask", nullptr, -1, -1, L"*.jpg", {L"a.jpg", L"notes.txt"}, false},
        {"every item matches", L"All", -1, -1, L"*.txt", {L"a.txt", L"b.txt"}, true},
        {"mask matched by every file", nullptr, -1, -1, L"*.jpg", {L"a.jpg", L"b.jpg"}, true},
        {"case counts", L"Files", -1, -1, L"*.jpg", {L"C.JPG"}, false},
        {"only the file-name part is tested", L"All", -1, -1, L"C:*", {L"a.txt"}, false},
        {"mask equal to *.* only when exact", L"All", -1, -1, L"*.* ", {L"README"}, false, false},
        {"absent mask is the empty mask", L"All", -1, -1, nullptr, {L"README"}, false},
        {"empty mask matches no name", nullptr, -1, -1, L"", {L"a.jpg"}, false},
        {"a directory matching the mask", L"All", -1, -1, L"Doc?", {L"Docs\\"}, true},
        {"a directory matching, scope Directories", L"Directories", -1, -1, L"Doc*", {L"Docs\\"}, true},
        {"a directory matching, scope Files", L"Files", -1, -1, L"Doc*", {L"Docs\\"}, false},

        {"drive root, *.*", L"All", -1, -1, L"*.*", {L"C:\\"}, true},
        {"drive root, empty mask", L"All", -1, -1, L"", {L"C:\\"}, true},
        {"drive root, stars", L"All", -1, -1, L"**", {L"C:\\"}, true},
        {"drive root, ?*", L"All", -1, -1, L"?*", {L"C:\\"}, false},
        {"drive root, its own name", L"All", -1, -1, L"C:", {L"C:\\"}, false},

        {"nothing selected, Files", L"Files", -1, -1, L"*.txt", {}, true, false},
        {"nothing selected, Directories", L"Directories", -1, -1, L"*.txt", {}, true, false},
        {"nothing selected, All", L"All", -1, -1, L"*.txt", {}, true, false},
        {"nothing selected, min 1", L"All", 1, -1, L"*.*", {}, false, false},

        {"lower-case files is All", L"files", -1, -1, L"*.*", {L"a.txt", L"Docs\\"}, true},
        {"lower-case files means All for a folder", L"files", -1, -1, L"*.*", {L"Docs\\"}, true},
        {"other words are All", L"Folders", -1, 1, L"*.*", {L"a.txt", L"Docs\\"}, false},
        {"another word means All", L"Folders", -1, -1, L"*.*", {L"a.jpg"}, true},
        {"absent scope is All", nullptr, 2, 2, L"*.*", {L"a.txt", L"Docs\\"}, true},
    };
    return cases;
}

std::string RuleElements(const EntryRuleCase& c)
{
    std::string scope;
    if (c.minCount != -1)
        scope += " min='" + std::to_string(c.minCount) + "'";
    if (c.maxCount != -1)
        scope += " max='" + std::to_string(c.maxCount) + "'";
    std::string elements;
    if (c.scope)
        elements = TextElement("scope", c.scope);
    if (!scope.empty())
        elements = c.scope ? "<scope" + scope + elements.substr(6) : "<scope" + scope + "/>";
    // The reader's own default: no mask element at all.
    if (!c.mask || std::wstring(c.mask) != L"*.*")
        elements += TextElement("mask", c.mask ? c.mask : L"");
    return elements;
}

MenuCommand Record(const wchar_t* scope, int minCount, int maxCount, const wchar_t* mask)
{
    MenuCommand record;
    if (scope)
        record.scope = SharedBstr(scope);
    if (mask)
        record.mask = SharedBstr(mask);
    record.minCount = minCount;
    record.maxCount = maxCount;
    return record;
}

SelectionList Selection(const std::vector<std::wstring>& paths)
{
    SelectionList selection;
    for (const std::wstring& path : paths)
        selection.push_back({path});
    return selection;
}
