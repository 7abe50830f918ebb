#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "definitions/CountValue.h"
#include "definitions/FilterElement.h"

// The scope element: which kind of item the entry is for, and through its attributes
// how many of them may be selected.
inline constexpr wchar_t kScopeElement[] = L"scope";
inline constexpr wchar_t kMinAttribute[] = L"min";
inline constexpr wchar_t kMaxAttribute[] = L"max";

// Scope words; any other text, or no scope, reads as all items.
inline constexpr wchar_t kFilesScope[] = L"Files";
inline constexpr wchar_t kDirectoriesScope[] = L"Directories";
inline constexpr wchar_t kAllScope[] = L"All";
inline constexpr const wchar_t* kScopeWords[] = {kFilesScope, kDirectoriesScope, kAllScope};

inline EntryScopeKind ScopeKindOf(const SharedBstr& scope) noexcept
{
    if (scope == kFilesScope)
        return EntryScopeKind::Files;
    if (scope == kDirectoriesScope)
        return EntryScopeKind::Directories;
    return EntryScopeKind::All;
}

struct ScopeFilter
{
    static constexpr const wchar_t* kElement = kScopeElement;
    static constexpr std::array<const wchar_t*, 2> kAttributes = {kMinAttribute, kMaxAttribute};
    using Written = WrittenFilter<kAttributes.size()>;

    // Only the words "Files" and "Directories" themselves narrow the scope; any other
    // text, or no scope element, means all items. The bounds are -1 where there is none.
    static void Read(Written written, MenuCommand& record)
    {
        const bool narrows = written.text == kFilesScope || written.text == kDirectoriesScope;
        record.scope = narrows ? std::move(written.text) : SharedBstr(kAllScope);
        record.minCount = ReadCountAttribute(written.attributes[0]);
        record.maxCount = ReadCountAttribute(written.attributes[1]);
    }

    // "Files" admits no directory and "Directories" no file; then minCount and
    // maxCount, unless -1, against the items the scope counts.
    static bool Passes(const JudgedSelection& judged, const MenuCommand& record, EntryVerdict& verdict) noexcept
    {
        const SelectionCounts& counts = judged.counts;
        verdict.scope = ScopeKindOf(record.scope);
        verdict.counted = CountedItems(verdict.scope, counts);

        if (verdict.scope == EntryScopeKind::Files && counts.directoryCount > 0)
        {
            verdict.excluded = counts.directoryCount;
            return verdict.Fail(EntryTest::Scope);
        }
        if (verdict.scope == EntryScopeKind::Directories && counts.fileCount > 0)
        {
            verdict.excluded = counts.fileCount;
            return verdict.Fail(EntryTest::Scope);
        }

        if (record.minCount != kNoBound && verdict.counted < record.minCount)
            return verdict.Fail(EntryTest::MinCount);
        if (record.maxCount != kNoBound && verdict.counted > record.maxCount)
            return verdict.Fail(EntryTest::MaxCount);
        return true;
    }

    static std::wstring Explain(const EntryVerdict& verdict, const MenuCommand& record, const SelectionList& selection);
    static FilterFindings CheckText(const Written& written, const MenuCommand& record);
    static FilterFindings CheckAttributes(const Written& written, const MenuCommand& record);
    static std::vector<std::wstring> ReadOtherwise(const Written& written);

private:
    static int CountedItems(EntryScopeKind scope, const SelectionCounts& counts) noexcept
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
};
