#include "definitions/MaskVerdicts.h"

#include <new>

#include "definitions/FileMask.h"

MaskVerdicts::MaskVerdicts(const SelectionList& selection) : selection_(selection)
{
    names_.reserve(selection.size());
    for (const SelectedItem& item : selection)
        names_.push_back(FileNamePart(item.path));
}

size_t MaskVerdicts::FirstMismatch(const SharedBstr& mask) noexcept
{
    // The whole text is the key, as SharedBstr compares: masks differing anywhere are
    // judged apart.
    const std::wstring_view key(mask.c_str(), mask.Length());
    const auto known = verdicts_.find(key);
    if (known != verdicts_.end())
        return known->second;

    const size_t verdict = Judge(mask.c_str());
    try
    {
        masks_.reserve(masks_.size() + 1);
        verdicts_.emplace(key, verdict);
        // The key views the BSTR's text, which lives as long as one owner holds it.
        masks_.push_back(mask);
    }
    catch (const std::bad_alloc&)
    {
        // Not stored: the next entry with this mask judges it again.
    }
    return verdict;
}

size_t MaskVerdicts::Judge(const wchar_t* mask) const noexcept
{
    for (size_t index = 0; index < names_.size(); ++index)
    {
        if (!MatchFileMask(mask, names_[index]))
            return index;
    }
    return NoMismatch;
}
