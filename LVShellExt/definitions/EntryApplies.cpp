#include "definitions/EntryApplies.h"

#include "definitions/EntryFilters.h"
#include "definitions/MaskVerdicts.h"

namespace
{
EntryVerdict Judge(const JudgedSelection& judged, const MenuCommand& record) noexcept
{
    EntryVerdict verdict;
    FiltersInJudgingOrder::All([&](auto filter) { return decltype(filter)::Passes(judged, record, verdict); });
    return verdict;
}
}

EntryVerdict FirstFailingTest(const SelectionCounts& counts, const SelectionList& selection,
                              const MenuCommand& record) noexcept
{
    return Judge({counts, selection, nullptr}, record);
}

EntryVerdict FirstFailingTest(const SelectionCounts& counts, MaskVerdicts& masks, const MenuCommand& record) noexcept
{
    return Judge({counts, masks.Selection(), &masks}, record);
}
