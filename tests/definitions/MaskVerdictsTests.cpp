// The mask verdicts of one menu build give every entry the verdict it gets judged alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/EntryApplies.h"
#include "definitions/EntryRuleCases.h"
#include "definitions/MaskVerdicts.h"

namespace
{
struct SelectionCase
{
    const char* what;
    std::vector<std::wstring> paths;
    SelectionCounts counts;
};

// Many entries share a few masks, some masks differ by letter case alone, and the
// tests before the mask's turn some entries away before it is asked.
const EntryRules kEntries[] = {
    Rules().Mask(L"*.jpg").Scope(L"All"),
    Rules().Mask(L"*.JPG").Scope(L"All"),
    Rules().Mask(L"*.jpg").Scope(L"Files"),
    Rules().Mask(L"*.Jpg").Scope(L"All"),
    Rules().Mask(L"*.jpg").Scope(L"All").Min(1).Max(3),
    Rules().Mask(L"*.*").Scope(L"All"),
    Rules().Mask(L"*.JPG").Scope(L"All"),
    Rules().Mask(nullptr).Scope(L"All"),
    Rules().Mask(L"").Scope(L"All"),
    Rules().Mask(L"*").Scope(L"Directories"),
    Rules().Mask(L"*.jpg").Scope(L"All"),
    Rules().Mask(L"IMG_????.*").Scope(L"All"),
    Rules().Mask(L"*.jpg").Scope(L"All").Min(5),
    Rules().Mask(L"img_????.*").Scope(L"All"),
    Rules().Mask(L"*.JPG").Scope(L"Files"),
    Rules().Mask(L"*.* ").Scope(L"All"),
    Rules().Mask(L"IMG_????.*").Scope(L"All"),
    Rules().Mask(L"*.jpg").Scope(L"All"),
    Rules().Mask(L"?*").Scope(L"All"),
    Rules().Mask(L"*.JPG").Scope(L"All"),
    Rules().Mask(L"*.jpg").Scope(L"All"),
};

TEST(MaskVerdicts, GiveEveryEntryTheVerdictItGetsJudgedAlone)
{
    const SelectionCase selections[] = {
        {"nothing selected", {}, Counts()},
        {"lower-case extensions", {L"C:\\Photos\\IMG_0001.jpg", L"C:\\Photos\\IMG_0002.jpg"}, Counts().Files(2)},
        {"upper-case extensions", {L"C:\\Photos\\IMG_0001.JPG", L"C:\\Photos\\IMG_0002.JPG"}, Counts().Files(2)},
        {"mixed case, the third fails *.jpg",
         {L"C:\\Photos\\a.jpg", L"C:\\Photos\\b.jpg", L"C:\\Photos\\c.JPG", L"C:\\Photos\\d.jpg"},
         Counts().Files(4)},
        {"a directory and a drive root", {L"C:\\Photos", L"D:\\"}, Counts().Directories(2)},
        {"the same file twice", {L"C:\\Photos\\IMG_0003.Jpg", L"C:\\Photos\\IMG_0003.Jpg"}, Counts().Files(2)},
    };
    for (const SelectionCase& s : selections)
    {
        SCOPED_TRACE(s.what);
        const SelectionList selection = Selection(s.paths);
        MaskVerdicts masks(selection);
        for (size_t i = 0; i < sizeof(kEntries) / sizeof(kEntries[0]); ++i)
        {
            SCOPED_TRACE(::testing::Message() << "entry " << i);
            // A record of its own for every entry, gone before the next is read, as in a build.
            const MenuCommand record = Record(kEntries[i]);
            const EntryVerdict alone = FirstFailingTest(s.counts, selection, record);
            const EntryVerdict shared = FirstFailingTest(s.counts, masks, record);
            EXPECT_EQ(alone.failedTest, shared.failedTest);
            EXPECT_EQ(alone.scope, shared.scope);
            EXPECT_EQ(alone.counted, shared.counted);
            EXPECT_EQ(alone.excluded, shared.excluded);
            EXPECT_EQ(alone.mismatchIndex, shared.mismatchIndex);
            EXPECT_EQ(EntryApplies(s.counts, selection, record), EntryApplies(s.counts, masks, record));
        }
    }
}

struct MismatchCase
{
    const wchar_t* mask;
    size_t firstMismatch;
};

// A row from named parts: Mask{L"*.jpg"}.FirstMismatchAt(1).
struct Mask
{
    const wchar_t* mask;

    MismatchCase FirstMismatchAt(size_t index) const { return {mask, index}; }
    MismatchCase MatchesEvery() const { return {mask, MaskVerdicts::NoMismatch}; }
};

TEST(MaskVerdicts, FirstMismatchKeepsLetterCaseApart)
{
    const SelectionList selection =
        Selection({L"C:\\Photos\\a.jpg", L"C:\\Photos\\b.JPG", L"C:\\Photos\\c.jpg", L"C:\\Photos\\d.JPG"});
    MaskVerdicts masks(selection);
    const MismatchCase cases[] = {
        Mask{L"*.jpg"}.FirstMismatchAt(1),     Mask{L"*.JPG"}.FirstMismatchAt(0), Mask{L"*.jpg"}.FirstMismatchAt(1),
        Mask{L"?.???"}.MatchesEvery(),         Mask{L"*.JPG"}.FirstMismatchAt(0), Mask{L"[a-d].jpg"}.FirstMismatchAt(0),
        Mask{L"*.jp?"}.FirstMismatchAt(1),     Mask{L"*.?PG"}.FirstMismatchAt(0), Mask{L"*.jpg"}.FirstMismatchAt(1),
    };
    for (const MismatchCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "\"" << c.mask << "\"");
        EXPECT_EQ(c.firstMismatch, masks.FirstMismatch(SharedBstr(c.mask)));
    }

    MaskVerdicts none(SelectionList{});
    EXPECT_EQ(MaskVerdicts::NoMismatch, none.FirstMismatch(SharedBstr(L"*.jpg")));
    EXPECT_EQ(MaskVerdicts::NoMismatch, none.FirstMismatch(SharedBstr()));
}
}
