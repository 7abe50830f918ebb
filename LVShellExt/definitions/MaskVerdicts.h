#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "definitions/Selection.h"
#include "win/SharedBstr.h"

// The mask rule's verdicts over one selection, for one menu build: every entry whose
// mask is not "*.*" asks whether the mask matches every selected item's file-name
// part, and entries mostly share a few masks. Each distinct mask (letter case counts:
// "*.jpg" and "*.JPG" are two) is judged once, against names found once; later
// entries with the same mask get the stored verdict. Made for one build and dropped
// with it, so a changed file or selection is never judged from an old verdict.
class MaskVerdicts
{
public:
    // Finds every item's file-name part; the selection must stay as it is while the
    // verdicts live. Raises std::bad_alloc when the names cannot be held.
    explicit MaskVerdicts(const SelectionList& selection);
    MaskVerdicts(const MaskVerdicts&) = delete;
    MaskVerdicts& operator=(const MaskVerdicts&) = delete;

    // The index in the selection of the first item whose file-name part the mask does
    // not match; NoMismatch when all of them match (or nothing is selected). A verdict
    // that cannot be stored is worked out afresh the next time, never guessed.
    size_t FirstMismatch(const SharedBstr& mask) noexcept;

    // The selection the verdicts are about, which the build's other tests judge too.
    const SelectionList& Selection() const noexcept { return selection_; }

    static constexpr size_t NoMismatch = static_cast<size_t>(-1);

private:
    size_t Judge(const wchar_t* mask) const noexcept;

    const SelectionList& selection_;
    std::vector<const wchar_t*> names_;
    // Keys view the text of the masks held beside them.
    std::unordered_map<std::wstring_view, size_t> verdicts_;
    std::vector<SharedBstr> masks_;
};
