// The mask verdicts of one menu build give every entry the verdict it gets judged alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/EntryApplies.h"
#include "definitions/EntryRuleCases.h"
#include "definitions/MaskVerdicts.h"

namespace
{
struct Entry
{
    const wchar_t* mask; // null: the record holds no mask string at all
    const wchar_t* scope;
    int minCount;
    int maxCount;
};

struct SelectionCase
{
    const char* what;
    std::vector<std::wstring> paths;
    SelectionCounts counts;
};

// Many entries share a few masks, some masks differ by letter case alone, and the
// tests before the mask's turn some entries away before it is asked.
const Entry kEntries[] = {
    {L"*.jpg", L"All", -1, -1},      {L"*.JPG", L"All", -1, -1},      {L"*.jpg", L"Files", -1, -1},
    {L"*.Jpg", L"All", -1, -1},      {L"*.jpg", L"All", 1, 3},        {L"*.*", L"All", -1, -1},
    {L"*.JPG", L"All", -1, -1},      {nullptr, L"All", -1, -1},       {L"", L"All", -1, -1},
    {L"*", L"Directories", -1, -1},  {L"*.jpg", L"All", -1, -1},      {L"IMG_????.*", L"All", -1, -1},
    {L"*.jpg", L"All", 5, -1},       {L"img_????.*", L"All", -1, -1}, {L"*.JPG", L"Files", -1, -1},
    {L"*.* ", L"All", -1, -1},       {L"IMG_????.*", L"All", -1, -1}, {L"*.jpg", L"All", -1, -1},
    {L"?*", L"All", -1, -1},         {L"*.JPG", L"All", -1, -1},      {L"*.jpg", L"All", -1, -1},
};

TEST(MaskVerdicts, GiveEveryEntryTheVerdictItGetsJudgedAlone)
{
    const SelectionCase selections[] = {
        {"nothing selected", {}, {0, 0, 0}},
        {"lower-case extensions", {L"C:\\Photos\\IMG_0001.jpg", L"C:\\Photos\\IMG_0002.jpg"}, {2, 0, 2}},
        {"upper-case extensions", {L"C:\\Photos\\IMG_0001.JPG", L"C:\\Photos\\IMG_0002.JPG"}, {2, 0, 2}},
        {"mixed case, the third fails *.jpg",
         {L"C:\\Photos\\a.jpg", L"C:\\Photos\\b.jpg", L"C:\\Photos\\c.JPG", L"C:\\Photos\\d.jpg"}, {4, 0, 4}},
        {"a directory and a drive root", {L"C:\\Photos", L"D:\\"}, {0, 2, 2}},
        {"the same file twice", {L"C:\\Photos\\IMG_0003.Jpg", L"C:\\Photos\\IMG_0003.Jpg"}, {2, 0, 2}},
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
            const Entry& entry = kEntries[i];
            const MenuCommand record = Record(entry.scope, entry.minCount, entry.maxCount, entry.mask);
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

TEST(MaskVerdicts, FirstMismatchKeepsLetterCaseApart)
{
    const SelectionList selection =
        Selection({L"C:\\Photos\\a.jpg", L"C:\\Photos\\b.JPG", L"C:\\Photos\\c.jpg", L"C:\\Photos\\d.JPG"});
    MaskVerdicts masks(selection);
    const struct
    {
        const wchar_t* mask;
        size_t firstMismatch;
    } cases[] = {
        {L"*.jpg", 1}, {L"*.JPG", 0}, {L"*.jpg", 1}, {L"?.???", MaskVerdicts::NoMismatch},
        {L"*.JPG", 0}, {L"[a-d].jpg", 0}, {L"*.jp?", 1}, {L"*.?PG", 0}, {L"*.jpg", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "\"" << c.mask << "\"");
        EXPECT_EQ(c.firstMismatch, masks.FirstMismatch(SharedBstr(c.mask)));
    }

    MaskVerdicts none(SelectionList{});
    EXPECT_EQ(MaskVerdicts::NoMismatch, none.FirstMismatch(SharedBstr(L"*.jpg")));
    EXPECT_EQ(MaskVerdicts::NoMismatch, none.FirstMismatch(SharedBstr()));
}
}
