#pragma once

#include <cstddef>

#include "definitions/MenuCommand.h"
#include "definitions/Selection.h"

class MaskVerdicts;

// What a record's scope word means: only "Files" and "Directories" narrow it.
enum class EntryScopeKind
{
    Files,
    Directories,
    All,
};

EntryScopeKind ScopeKindOf(const SharedBstr& scope) noexcept;

// The tests an entry must pass, in the order they are made.
enum class EntryTest
{
    None, // every test passed: the entry applies
    Scope,
    MinCount,
    MaxCount,
    Mask,
};

// The first test an entry failed, with the values that decided it.
struct EntryVerdict
{
    EntryTest failedTest = EntryTest::None;
    EntryScopeKind scope = EntryScopeKind::All;
    // Items of the kind the scope counts (files, directories or all).
    int counted = 0;
    // Scope failure: the selected items of the kind the scope admits none of.
    int excluded = 0;
    // Mask failure: the index in the selection of the first item whose file-name
    // part does not match.
    size_t mismatchIndex = 0;
};

// Judges a definition entry against the selection. The first failing test decides:
// scope ("Files" admits no directory, "Directories" no file, any other word means all
// items), then minCount and maxCount (-1: no bound) against the items the scope
// counts, then the mask against every selected item's file-name part, unless the
// mask is exactly "*.*".
EntryVerdict FirstFailingTest(const SelectionCounts& counts, const SelectionList& selection,
                              const MenuCommand& record) noexcept;

// The same verdict, the mask judged through the verdicts of one menu build over the
// same selection: for the many entries of one build.
EntryVerdict FirstFailingTest(const SelectionCounts& counts, MaskVerdicts& masks, const MenuCommand& record) noexcept;

// Whether a definition entry belongs in the menu for this selection.
inline bool EntryApplies(const SelectionCounts& counts, const SelectionList& selection,
                         const MenuCommand& record) noexcept
{
    return FirstFailingTest(counts, selection, record).failedTest == EntryTest::None;
}

inline bool EntryApplies(const SelectionCounts& counts, MaskVerdicts& masks, const MenuCommand& record) noexcept
{
    return FirstFailingTest(counts, masks, record).failedTest == EntryTest::None;
}
