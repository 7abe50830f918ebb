#include "definitions/ScopeFilter.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "definitions/CountSpelling.h"
#include "win/Text.h"

namespace
{
// The words for "no bound" of each attribute, in the order of kAttributes.
constexpr const wchar_t* kNoBoundTexts[] = {L"no lower bound", L"no upper bound"};

std::wstring CountedText(EntryScopeKind scope, int count)
{
    switch (scope)
    {
    case EntryScopeKind::Files:
        return Counted(count, L"file", L"files") + L" counted";
    case EntryScopeKind::Directories:
        return Counted(count, L"directory", L"directories") + L" counted";
    case EntryScopeKind::All:
        break;
    }
    return Counted(count, L"item", L"items") + L" counted";
}

// A bound as the reader sees it: the number, or the words for none.
std::wstring BoundText(int read, size_t attribute)
{
    return read == kNoBound ? std::wstring(kNoBoundTexts[attribute]) : std::to_wstring(read);
}

std::wstring ValueText(const std::optional<SharedBstr>& value)
{
    return value->c_str();
}

// Any scope text but the three words, read as All; no text at all reads so too, as a
// bare scope suggests.
bool IsOtherScopeWord(const std::wstring& text)
{
    return !Trimmed(text).empty() &&
           std::find(std::begin(kScopeWords), std::end(kScopeWords), text) == std::end(kScopeWords);
}

// The bound the handler reads from the attribute, with a word when that is not what
// the attribute plainly says, and the count it was meant as where one is plain.
void CheckCount(const ScopeFilter::Written& written, size_t attribute, FilterFindings& findings)
{
    const std::optional<SharedBstr>& value = written.attributes[attribute];
    if (!value)
        return;
    const std::wstring text = ValueText(value);
    if (IsPlainCount(text))
        return;
    const wchar_t* name = ScopeFilter::kAttributes[attribute];
    const int read = ScanCountValue(text.c_str());
    const std::optional<int> meant = MeantCount(text);
    findings.push_back(FilterFinding::Warning(
        name + (L" " + Quoted(text)) + L" is not a plain whole number; the handler reads it as " +
            BoundText(read, attribute),
        meant ? L"write " + (name + (L"=\"" + std::to_wstring(*meant) + L"\""))
              : L"write the count in decimal digits alone" +
                    (read == kNoBound ? L", or leave " + (name + std::wstring(L" out")) : std::wstring())));
}

// Bounds that no number of selected items meets.
void CheckBounds(const ScopeFilter::Written& written, const MenuCommand& record, FilterFindings& findings)
{
    if (record.minCount >= kMostItems)
    {
        findings.push_back(FilterFinding::Error(
            L"min " + Quoted(Trimmed(ValueText(written.attributes[0]))) + L" is read as " +
                std::to_wstring(kMostItems) +
                L", the most the handler's count of selected items can reach, and no selection holds that "
                L"many items, so the entry never shows",
            L"write the least number of items the entry is for, or leave min out"));
        return;
    }
    // The handler's own test, asked at the smallest count min admits (no count is
    // negative): where max turns that count away, it turns away every larger one.
    const int least = std::max(record.minCount, 0);
    const bool folders = ScopeKindOf(record.scope) == EntryScopeKind::Directories;
    const SelectionCounts counts{folders ? 0 : least, folders ? least : 0, least};
    const SelectionList nothing;
    EntryVerdict verdict;
    if (ScopeFilter::Passes({counts, nothing, nullptr}, record, verdict) || verdict.failedTest != EntryTest::MaxCount)
        return;
    if (record.maxCount < 0)
    {
        findings.push_back(FilterFinding::Error(
            L"max " + std::to_wstring(record.maxCount) +
                L" is negative, and no selection has fewer than 0 items, so the entry never shows",
            L"write a max of 0 or more, or leave max out for no upper bound"));
        return;
    }
    findings.push_back(FilterFinding::Error(
        L"max " + std::to_wstring(record.maxCount) + L" is below min " + std::to_wstring(record.minCount) +
            L", so no number of selected items fits and the entry never shows",
        L"make max at least as large as min"));
}
}

std::wstring ScopeFilter::Explain(const EntryVerdict& verdict, const MenuCommand& record, const SelectionList&)
{
    switch (verdict.failedTest)
    {
    case EntryTest::Scope:
        return verdict.scope == EntryScopeKind::Files
                   ? L"scope Files, but " + Counted(verdict.excluded, L"directory is", L"directories are") +
                         L" selected"
                   : L"scope Directories, but " + Counted(verdict.excluded, L"file is", L"files are") +
                         L" selected";
    case EntryTest::MinCount:
        return CountedText(verdict.scope, verdict.counted) + L", min " + std::to_wstring(record.minCount);
    case EntryTest::MaxCount:
        return CountedText(verdict.scope, verdict.counted) + L", max " + std::to_wstring(record.maxCount) +
               (record.maxCount < 0 ? L" (a negative max admits no selection)" : L"");
    default:
        return {};
    }
}

FilterFindings ScopeFilter::CheckText(const Written& written, const MenuCommand&)
{
    const std::wstring text = written.text.c_str();
    if (!IsOtherScopeWord(text))
        return {};
    std::wstring fix = L"write Files, Directories or All";
    for (const wchar_t* word : kScopeWords)
    {
        if (EqualsIgnoringAsciiCase(Trimmed(text), word))
            fix = std::wstring(L"write ") + word;
    }
    return {FilterFinding::Warning(L"scope " + Quoted(text) +
                                       L" is not Files, Directories or All, so the handler reads it as All and "
                                       L"shows the entry for files and folders alike",
                                   fix)};
}

FilterFindings ScopeFilter::CheckAttributes(const Written& written, const MenuCommand& record)
{
    FilterFindings findings;
    for (size_t attribute = 0; attribute < kAttributes.size(); ++attribute)
        CheckCount(written, attribute, findings);
    CheckBounds(written, record, findings);
    return findings;
}

std::vector<std::wstring> ScopeFilter::ReadOtherwise(const Written& written)
{
    std::vector<std::wstring> notes;
    const std::wstring text = written.text.c_str();
    if (IsOtherScopeWord(text))
        notes.push_back(L"scope " + Quoted(text) + L" is read as " + kAllScope);
    for (size_t attribute = 0; attribute < kAttributes.size(); ++attribute)
    {
        const std::optional<SharedBstr>& value = written.attributes[attribute];
        if (value && !IsPlainCount(ValueText(value)))
            notes.push_back(kAttributes[attribute] + (L" " + Quoted(ValueText(value))) + L" is read as " +
                            BoundText(ScanCountValue(value->c_str()), attribute));
    }
    return notes;
}
