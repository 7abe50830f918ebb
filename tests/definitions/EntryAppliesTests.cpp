// Whether an entry belongs in the menu for a selection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/EntryApplies.h"
#include "definitions/FileMask.h"
#include "definitions/EntryRuleCases.h"
#include "definitions/ItemNames.h"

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

const std::wstring kFile = L"C:\\Work\\a.txt";
const std::wstring kReadme = L"C:\\Work\\README";
const std::wstring kDocs = L"C:\\Work\\Docs";

// A case's items as the handler captures them: below C:\Work, a folder for a name
// ending in a backslash; a drive root as it stands.
void Captured(const EntryRuleCase& c, SelectionList& selection, SelectionCounts& counts)
{
    counts = {0, 0, 0};
    for (const std::wstring& name : c.names)
    {
        const bool folder = NamesFolder(name);
        selection.push_back(
            {NamesWholePath(name) ? name : L"C:\\Work\\" + (folder ? name.substr(0, name.size() - 1) : name)});
        ++(folder ? counts.directoryCount : counts.fileCount);
        ++counts.itemCount;
    }
}

TEST(EntryApplies, ScopeBoundsAndMask)
{
    for (const EntryRuleCase& c : EntryRuleCases())
    {
        SCOPED_TRACE(c.what);
        SelectionList selection;
        SelectionCounts counts{};
        Captured(c, selection, counts);
        EXPECT_EQ(c.applies,
                  EntryApplies(counts, selection, Record(c.scope, c.minCount, c.maxCount, c.mask)));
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
        const SelectionList selection = Selection(c.entry.paths);
        const MenuCommand record = Record(c.entry.scope, c.entry.minCount, c.entry.maxCount, c.entry.mask);
        const EntryVerdict verdict = FirstFailingTest(c.entry.counts, selection, record);
        EXPECT_EQ(c.test, verdict.failedTest);
        EXPECT_EQ(c.scope, verdict.scope);
        EXPECT_EQ(c.counted, verdict.counted);
        EXPECT_EQ(c.excluded, verdict.excluded);
        EXPECT_EQ(c.mismatchIndex, verdict.mismatchIndex);
        EXPECT_EQ(c.entry.applies, EntryApplies(c.entry.counts, selection, record));
    }
}
}
