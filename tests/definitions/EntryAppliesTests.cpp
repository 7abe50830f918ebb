// Whether an entry belongs in the menu for a selection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/EntryApplies.h"
#include "definitions/FileMask.h"
#include "definitions/EntryRuleCases.h"
#include "support/ItemNames.h"

namespace
{
struct NamePartCase
{
    const wchar_t* path;
    const wchar_t* part;
};

// A row from named parts: Path(L"C:\\a.txt").Part(L"a.txt").
struct Path
{
    const wchar_t* path;

    NamePartCase Part(const wchar_t* part) const { return {path, part}; }
};

TEST(FileNamePart, TextAfterTheLastBackslash)
{
    const NamePartCase cases[] = {
        Path{L"C:\\Pictures\\a.jpg"}.Part(L"a.jpg"),
        Path{L"C:\\Projects"}.Part(L"Projects"),
        Path{L"a.txt"}.Part(L"a.txt"),
        Path{L"C:\\"}.Part(L""),
        Path{L"C:\\Projects\\"}.Part(L""),
        Path{L"\\\\server\\share\\notes.txt"}.Part(L"notes.txt"),
        Path{L"C:/data/a.txt"}.Part(L"C:/data/a.txt"),
        Path{L"C:\\data/sub\\x/y.txt"}.Part(L"x/y.txt"),
        Path{L""}.Part(L""),
    };
    for (const NamePartCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "\"" << c.path << "\"");
        EXPECT_STREQ(c.part, FileNamePart(c.path));
        const std::wstring held(c.path);
        EXPECT_STREQ(c.part, FileNamePart(held));
    }
    EXPECT_STREQ(L"", FileNamePart(nullptr));
}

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
                  EntryApplies(counts, selection, Record(c.rules)));
    }
}

// The verdict a case expects, from named parts: Failed(EntryTest::Scope).ScopeKind(...).Counted(3).
struct Expected
{
    EntryVerdict verdict;

    Expected ScopeKind(EntryScopeKind scope) const { return With(&EntryVerdict::scope, scope); }
    Expected Counted(int counted) const { return With(&EntryVerdict::counted, counted); }
    Expected Excluded(int excluded) const { return With(&EntryVerdict::excluded, excluded); }
    Expected MismatchAt(size_t index) const { return With(&EntryVerdict::mismatchIndex, index); }

private:
    template <class Value>
    Expected With(Value EntryVerdict::*field, Value value) const
    {
        Expected e = *this;
        e.verdict.*field = value;
        return e;
    }
};

Expected Failed(EntryTest test)
{
    Expected e;
    e.verdict.failedTest = test;
    return e;
}

// Every test passed.
Expected Passed()
{
    return Failed(EntryTest::None);
}

struct VerdictCase
{
    const char* what;
    EntryRules rules;
    SelectionCounts counts;
    std::vector<std::wstring> paths;
    Expected expected;
};

TEST(FirstFailingTest, NamesTheFirstTestThatFailedAndTheValuesThatDecided)
{
    using Test = EntryTest;
    using Kind = EntryScopeKind;
    const VerdictCase cases[] = {
        {"scope first, though bounds and mask fail too", Rules().Scope(L"Files").Min(5).Max(1).Mask(L"*.zzz"),
         Counts().Files(3).Directories(2), {kFile, kReadme, kDocs},
         Failed(Test::Scope).ScopeKind(Kind::Files).Counted(3).Excluded(2)},
        {"Directories with a file", Rules().Scope(L"Directories"), Counts().Files(1).Directories(2), {kFile},
         Failed(Test::Scope).ScopeKind(Kind::Directories).Counted(2).Excluded(1)},
        {"min before max and mask", Rules().Scope(L"All").Min(5).Max(1).Mask(L"*.zzz"),
         Counts().Files(2).Directories(1), {kFile}, Failed(Test::MinCount).ScopeKind(Kind::All).Counted(3)},
        {"max before mask", Rules().Scope(L"Files").Max(1).Mask(L"*.zzz"), Counts().Files(2), {kFile, kReadme},
         Failed(Test::MaxCount).ScopeKind(Kind::Files).Counted(2)},
        {"the first item that does not match", Rules().Scope(L"All").Mask(L"*.txt"), Counts().Files(3),
         {kFile, kReadme, L"C:\\Work\\b.jpg"}, Failed(Test::Mask).ScopeKind(Kind::All).Counted(3).MismatchAt(1)},
        {"lower-case files counts every item", Rules().Scope(L"files").Max(1), Counts().Files(1).Directories(1),
         {kFile, kDocs}, Failed(Test::MaxCount).ScopeKind(Kind::All).Counted(2)},
        {"applies", Rules().Scope(L"Directories").Min(1).Max(2).Mask(L"Doc*"), Counts().Directories(1), {kDocs},
         Passed().ScopeKind(Kind::Directories).Counted(1)},
    };
    for (const VerdictCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SelectionList selection = Selection(c.paths);
        const MenuCommand record = Record(c.rules);
        const EntryVerdict verdict = FirstFailingTest(c.counts, selection, record);
        const EntryVerdict& expected = c.expected.verdict;
        EXPECT_EQ(expected.failedTest, verdict.failedTest);
        EXPECT_EQ(expected.scope, verdict.scope);
        EXPECT_EQ(expected.counted, verdict.counted);
        EXPECT_EQ(expected.excluded, verdict.excluded);
        EXPECT_EQ(expected.mismatchIndex, verdict.mismatchIndex);
        EXPECT_EQ(expected.failedTest == EntryTest::None, EntryApplies(c.counts, selection, record));
    }
}
}
