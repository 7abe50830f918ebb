#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "definitions/FileMask.h"
#include "definitions/FilterElement.h"
#include "definitions/MaskVerdicts.h"

// The mask element: a wildcard mask that every selected item's name must match.
inline constexpr wchar_t kMaskElement[] = L"mask";

// The mask of an entry without one: it tests no names.
inline constexpr wchar_t kAnyFileMask[] = L"*.*";

struct MaskFilter
{
    static constexpr const wchar_t* kElement = kMaskElement;
    static constexpr std::array<const wchar_t*, 0> kAttributes = {};
    using Written = WrittenFilter<kAttributes.size()>;

    static void Read(Written written, MenuCommand& record)
    {
        record.mask = written.present ? std::move(written.text) : SharedBstr(kAnyFileMask);
    }

    // Every selected item's file-name part must match the mask, unless it is exactly
    // "*.*": an entry without a mask reads so, and names without a dot pass too.
    static bool Passes(const JudgedSelection& judged, const MenuCommand& record, EntryVerdict& verdict) noexcept
    {
        if (record.mask == kAnyFileMask)
            return true;
        const size_t mismatch =
            judged.masks ? judged.masks->FirstMismatch(record.mask) : FirstMismatch(record.mask, judged.selection);
        if (mismatch == MaskVerdicts::NoMismatch)
            return true;
        verdict.mismatchIndex = mismatch;
        return verdict.Fail(EntryTest::Mask);
    }

    static std::wstring Explain(const EntryVerdict& verdict, const MenuCommand& record, const SelectionList& selection);
    // The entry's scope counts: an empty mask never shows for files alone.
    static FilterFindings CheckText(const Written& written, const MenuCommand& record);
    static FilterFindings CheckAttributes(const Written&, const MenuCommand&) { return {}; }
    static std::vector<std::wstring> ReadOtherwise(const Written&) { return {}; }

private:
    static size_t FirstMismatch(const SharedBstr& mask, const SelectionList& selection) noexcept
    {
        for (size_t index = 0; index < selection.size(); ++index)
        {
            if (!MatchFileMask(mask.c_str(), FileNamePart(selection[index].path)))
                return index;
        }
        return MaskVerdicts::NoMismatch;
    }
};
