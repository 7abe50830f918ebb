// Whether an entry belongs in the menu for a selection.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/EntryApplies.h"

namespace
{
TEST(FileNamePart, TextAfterTheLastBackslash)
{
    const struct
    {
        const wchar_t* path;
        const wchar_t* part;
    } cases[] = {
        {L"C:\\Pictures\\a.jpg", L"a.jpg"},
        {L"C:\\Projects", L"Projects"},
        {L"a.txt", L"a.txt"},
        {L"C:\\", L""},
        {L"C:\\Projects\\", L""},
        {L"\\\\server\\share\\notes.txt", L"notes.txt"},
        {L"C:/data/a.txt", L"C:/data/a.txt"},
        {L"C:\\data/sub\\x/y.txt", L"x/y.txt"},
        {L"", L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "\"" << c.path << "\"");
        EXPECT_STREQ(c.part, FileNamePart(c.path));
        const std::wstring held(c.path);
        EXPECT_STREQ(c.part, FileNamePart(held));
    }
    EXPECT_STREQ(L"", FileNamePart(nullptr));
}

struct ApplyCase
{
    const char* what;
    const wchar_t* scope; // null: the record holds no scope string at all
    int minCount;
    int maxCount;
    const wchar_t* mask; // null: the record holds no mask string at all
    SelectionCounts counts;
    std::vector<std::wstring> paths;
    bool applies;
};

MenuCommand Record(const ApplyCase& c)
{
    MenuCommand record;
    if (c.scope)
        record.scope = SharedBstr(c.scope);
    if (c.mask)
        record.mask = SharedBstr(c.mask);
    record.minCount = c.minCount;
    record.maxCount = c.maxCount;
    return record;
}

SelectionList Selection(const std::vector<std::wstring>& paths)
{
    SelectionList selection;
    for (const std::wstring& path : paths)
        selection.push_back({path});
    return selection;
}

const std::wstring kFile = L"C:\\Work\\a.txt";
const std::wstring kReadme = L"C:\\Work\\README";
const std::wstring kDocs = L"C:\\Work\\Docs";
const std::wstring kProjects = L"C:\\Projects";

std::vector<std::wstring> TenFiles()
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < 10; ++i)
        paths.push_back(L"C:\\Work\\f" + std::to_wstring(i) + L".txt");
    return paths;
}

TEST(EntryApplies, ScopeBoundsAndMask)
{
    std::vector<std::wstring> tenFilesAndDocs = TenFiles();
    tenFilesAndDocs.push_back(kDocs);

    const ApplyCase cases[] = {
        {"defaults: every selection", L"All", -1, -1, L"*.*", {1, 1, 2}, {kReadme, kDocs}, true},
        {"Files, files alone", L"Files", -1, -1, L"*.*", {10, 0, 10}, TenFiles(), true},
        {"Files, a directory among ten files", L"Files", -1, -1, L"*.*", {10, 1, 11}, tenFilesAndDocs, false},
        {"Files, a directory, bounds that would admit", L"Files", 1, 20, L"*.*", {10, 1, 11}, tenFilesAndDocs, false},
        {"Directories, a file selected", L"Directories", -1, -1, L"*.*", {1, 1, 2}, {kFile, kDocs}, false},
        {"Directories min 2, one directory", L"Directories", 2, -1, L"*.*", {0, 1, 1}, {kDocs}, false},
        {"Directories min 2, two directories", L"Directories", 2, -1, L"*.*", {0, 2, 2}, {kDocs, kProjects}, true},
        {"All max 3, four items", L"All", -1, 3, L"*.*", {3, 1, 4}, {kFile, kReadme, kDocs, kProjects}, false},
        {"All max 3, three items", L"All", -1, 3, L"*.*", {2, 1, 3}, {kFile, kReadme, kDocs}, true},
        {"All counts files and directories", L"All", -1, 1, L"*.*", {1, 1, 2}, {kFile, kDocs}, false},
        {"Files counts the files", L"Files", 2, 2, L"*.*", {2, 0, 2}, {kFile, kReadme}, true},
        {"min -5 is no lower bound", L"All", -5, -1, L"*.*", {1, 0, 1}, {kFile}, true},
        {"max -5 admits nothing", L"All", -1, -5, L"*.*", {0, 0, 0}, {}, false},
        {"max 0 with scope Files, nothing counted", L"Files", -1, 0, L"*.*", {0, 0, 0}, {}, true},
        {"max 0 with scope Files, one file", L"Files", -1, 0, L"*.*", {1, 0, 1}, {kFile}, false},
        {"saturated bounds", L"All", INT_MIN, INT_MAX, L"*.*", {1, 0, 1}, {kFile}, true},
        {"min above every count", L"All", INT_MAX, -1, L"*.*", {1, 0, 1}, {kFile}, false},

        {"*.* passes a name without a dot", L"All", -1, -1, L"*.*", {1, 1, 2}, {kReadme, kDocs}, true},
        {"*.txt fails README", L"All", -1, -1, L"*.txt", {1, 1, 2}, {kReadme, kDocs}, false},
        {"every item is tested", L"All", -1, -1, L"*.txt", {2, 0, 2}, {kFile, kReadme}, false},
        {"every item matches", L"All", -1, -1, L"*.txt", {2, 0, 2}, {kFile, L"C:\\Work\\b.txt"}, true},
        {"case counts", L"Files", -1, -1, L"*.jpg", {1, 0, 1}, {L"C:\\Pictures\\C.JPG"}, false},
        {"only the file-name part is tested", L"All", -1, -1, L"C:*", {1, 0, 1}, {kFile}, false},
        {"mask equal to *.* only when exact", L"All", -1, -1, L"*.* ", {1, 0, 1}, {kReadme}, false},
        {"absent mask is the empty mask", L"All", -1, -1, nullptr, {1, 0, 1}, {kReadme}, false},
        {"a directory matching the mask", L"All", -1, -1, L"Doc?", {0, 1, 1}, {kDocs}, true},
        {"a directory matching, scope Directories", L"Directories", -1, -1, L"Doc*", {0, 1, 1}, {kDocs}, true},
        {"a directory matching, scope Files", L"Files", -1, -1, L"Doc*", {0, 1, 1}, {kDocs}, false},

        {"drive root, *.*", L"All", -1, -1, L"*.*", {0, 1, 1}, {L"C:\\"}, true},
        {"drive root, empty mask", L"All", -1, -1, L"", {0, 1, 1}, {L"C:\\"}, true},
        {"drive root, stars", L"All", -1, -1, L"**", {0, 1, 1}, {L"C:\\"}, true},
        {"drive root, ?*", L"All", -1, -1, L"?*", {0, 1, 1}, {L"C:\\"}, false},
        {"drive root, its own name", L"All", -1, -1, L"C:", {0, 1, 1}, {L"C:\\"}, false},

        {"nothing selected, Files", L"Files", -1, -1, L"*.txt", {0, 0, 0}, {}, true},
        {"nothing selected, Directories", L"Directories", -1, -1, L"*.txt", {0, 0, 0}, {}, true},
        {"nothing selected, All", L"All", -1, -1, L"*.txt", {0, 0, 0}, {}, true},
        {"nothing selected, min 1", L"All", 1, -1, L"*.*", {0, 0, 0}, {}, false},

        {"lower-case files is All", L"files", -1, -1, L"*.*", {1, 1, 2}, {kFile, kDocs}, true},
        {"other words are All", L"Folders", -1, 1, L"*.*", {1, 1, 2}, {kFile, kDocs}, false},
        {"absent scope is All", nullptr, 2, 2, L"*.*", {1, 1, 2}, {kFile, kDocs}, true},
    };
    for (const ApplyCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.applies, EntryApplies(c.counts, Selection(c.paths), Record(c)));
    }
}

struct VerdictCase
{
    const char* what;
    ApplyCase entry;
    EntryTest test;
    EntryScopeKind scope;
    int counted;
    int excluded;
    size_t mismatchIndex;
};

TEST(FirstFailingTest, NamesTheFirstTestThatFailedAndTheValuesThatDecided)
{
    using Test = EntryTest;
    using Kind = EntryScopeKind;
    const VerdictCase cases[] = {
        {"scope first, though bounds and mask fail too",
         {"", L"Files", 5, 1, L"*.zzz", {3, 2, 5}, {kFile, kReadme, kDocs}, false}, Test::Scope, Kind::Files, 3, 2, 0},
        {"Directories with a file", {"", L"Directories", -1, -1, L"*.*", {1, 2, 3}, {kFile}, false}, Test::Scope,
         Kind::Directories, 2, 1, 0},
        {"min before max and mask", {"", L"All", 5, 1, L"*.zzz", {2, 1, 3}, {kFile}, false}, Test::MinCount, Kind::All,
         3, 0, 0},
        {"max before mask", {"", L"Files", -1, 1, L"*.zzz", {2, 0, 2}, {kFile, kReadme}, false}, Test::MaxCount,
         Kind::Files, 2, 0, 0},
        {"the first item that does not match",
         {"", L"All", -1, -1, L"*.txt", {3, 0, 3}, {kFile, kReadme, L"C:\\Work\\b.jpg"}, false}, Test::Mask,
         Kind::All, 3, 0, 1},
        {"lower-case files counts every item", {"", L"files", -1, 1, L"*.*", {1, 1, 2}, {kFile, kDocs}, false},
         Test::MaxCount, Kind::All, 2, 0, 0},
        {"applies", {"", L"Directories", 1, 2, L"Doc*", {0, 1, 1}, {kDocs}, true}, Test::None, Kind::Directories, 1,
         0, 0},
    };
    for (const VerdictCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const EntryVerdict verdict = FirstFailingTest(c.entry.counts, Selection(c.entry.paths), Record(c.entry));
        EXPECT_EQ(c.test, verdict.failedTest);
        EXPECT_EQ(c.scope, verdict.scope);
        EXPECT_EQ(c.counted, verdict.counted);
        EXPECT_EQ(c.excluded, verdict.excluded);
        EXPECT_EQ(c.mismatchIndex, verdict.mismatchIndex);
        EXPECT_EQ(c.entry.applies, EntryApplies(c.entry.counts, Selection(c.entry.paths), Record(c.entry)));
    }
}
}
