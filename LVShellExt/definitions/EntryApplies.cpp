#include "definitions/EntryApplies.h"

#include "definitions/DefinitionVocabulary.h"
#include "definitions/FileMask.h"
#include "definitions/MaskVerdicts.h"

namespace
{
constexpr int kNoBound = -1;

int CountedItems(EntryScopeKind scope, const SelectionCounts& counts) noexcept
{
    switch (scope)
    {
    case EntryScopeKind::Files:
        return counts.fileCount;
    case EntryScopeKind::Directories:
        return counts.directoryCount;
    case EntryScopeKind::All:
        break;
    }
    return counts.itemCount;
}

// Records the failed test; always false.
bool Fail(EntryVerdict& verdict, EntryTest test) noexcept
{
    verdict.failedTest = test;
    return false;
}

// The tests before the mask's, in their order; false, with the failed one in the
// verdict, when one failed.
bool PassesScopeAndCounts(const SelectionCounts& counts, const MenuCommand& record, EntryVerdict& verdict) noexcept
{
    verdict.scope = ScopeKindOf(record.scope);
    verdict.counted = CountedItems(verdict.scope, counts);

    if (verdict.scope == EntryScopeKind::Files && counts.directoryCount > 0)
    {
        verdict.excluded = counts.directoryCount;
        return Fail(verdict, EntryTest::Scope);
    }
    if (verdict.scope == EntryScopeKind::Directories && counts.fileCount > 0)
    {
        verdict.excluded = counts.fileCount;
        return Fail(verdict, EntryTest::Scope);
    }

    if (record.minCount != kNoBound && verdict.counted < record.minCount)
        return Fail(verdict, EntryTest::MinCount);
    if (record.maxCount != kNoBound && verdict.counted > record.maxCount)
        return Fail(verdict, EntryTest::MaxCount);
    return true;
}

// The verdict of a mask that the item at that index does not match.
EntryVerdict MaskMismatch(EntryVerdict verdict, size_t index) noexcept
{
    verdict.mismatchIndex = index;
    Fail(verdict, EntryTest::Mask);
    return verdict;
}

// The any-file mask means no mask (an entry without one reads so): names without a dot pass too.
bool HasMask(const MenuCommand& record) noexcept
{
    return record.mask != kAnyFileMask;
}
}

EntryScopeKind ScopeKindOf(const SharedBstr& scope) noexcept
{
    if (scope == kFilesScope)
        return EntryScopeKind::Files;
    if (scope == kDirectoriesScope)
        return EntryScopeKind::Directories;
    return EntryScopeKind::All;
}

EntryVerdict FirstFailingTest(const SelectionCounts& counts, const SelectionList& selection,
                              const MenuCommand& record) noexcept
{
    EntryVerdict verdict;
    if (!PassesScopeAndCounts(counts, record, verdict) || !HasMask(record))
        return verdict;
    for (size_t index = 0; index < selection.size(); ++index)
    {
        if (!MatchFileMask(record.mask.c_str(), FileNamePart(selection[index].path)))
            return MaskMismatch(verdict, index);
    }
    return verdict;
}

EntryVerdict FirstFailingTest(const SelectionCounts& counts, MaskVerdicts& masks, const MenuCommand& record) noexcept
{
    EntryVerdict verdict;
    if (!PassesScopeAndCounts(counts, record, verdict) || !HasMask(record))
        return verdict;
    const size_t mismatch = masks.FirstMismatch(record.mask);
    if (mismatch == MaskVerdicts::NoMismatch)
        return verdict;
    return MaskMismatch(verdict, mismatch);
}
