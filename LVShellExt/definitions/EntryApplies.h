#pragma once

#include "definitions/FilterElement.h"
#include "definitions/MenuCommand.h"
#include "definitions/Selection.h"

class MaskVerdicts;

// Judges a definition entry against the selection: the tests of its filter elements,
// in EntryFilters' judging order; the first failing test decides.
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
