#include "definitions/MaskFilter.h"

#include <windows.h>

#include "definitions/ScopeFilter.h"
#include "win/Text.h"

namespace
{
std::wstring Upper(const std::wstring& text)
{
    std::wstring upper = text;
    if (!upper.empty())
        ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), static_cast<int>(text.size()),
                        &upper[0], static_cast<int>(upper.size()), nullptr, nullptr, 0);
    return upper;
}

// The patterns of a mask written as a list, split at ';' and ','.
std::vector<std::wstring> MaskPatterns(const std::wstring& mask)
{
    std::vector<std::wstring> patterns;
    size_t start = 0;
    for (;;)
    {
        const size_t end = mask.find_first_of(L";,", start);
        const std::wstring pattern = Trimmed(mask.substr(start, end == std::wstring::npos ? end : end - start));
        if (!pattern.empty())
            patterns.push_back(pattern);
        if (end == std::wstring::npos)
            return patterns;
        start = end + 1;
    }
}
}

std::wstring MaskFilter::Explain(const EntryVerdict& verdict, const MenuCommand& record,
                                 const SelectionList& selection)
{
    if (verdict.failedTest != EntryTest::Mask)
        return {};
    const std::wstring mask = record.mask.c_str();
    const std::wstring& path = selection[verdict.mismatchIndex].path;
    const std::wstring name = FileNamePart(path.c_str());

    std::wstring text = L"mask " + mask + L" does not match ";
    text += name.empty() ? L"the empty name of " + path + L" (nothing follows its last backslash)" : name;
    const bool backslash = mask.find(L'\\') != std::wstring::npos;
    if (!backslash && MatchFileMask(Upper(mask).c_str(), Upper(name).c_str()))
        text += L" (case counts)";
    if (selection.size() > 1)
        text += L"; it is item " + std::to_wstring(verdict.mismatchIndex + 1) + L" of " +
                std::to_wstring(selection.size()) + L", and every item must match";
    if (backslash)
        text += L"; only the name after the last backslash is tested, so a mask with a backslash never matches";
    return text;
}

FilterFindings MaskFilter::CheckText(const Written& written, const MenuCommand& record)
{
    const std::wstring text = written.text.c_str();
    // The name part as the handler takes it from a path, and past a slash as well.
    std::wstring namePart = FileNamePart(text.c_str());
    namePart.erase(0, namePart.find_last_of(L'/') + 1);
    const std::wstring folderFix = namePart.empty()
                                       ? std::wstring(L"write a name pattern without a folder, such as *.txt")
                                       : L"write only the name pattern, " + namePart;
    if (text.find(L'\\') != std::wstring::npos)
    {
        // A selected item's name never holds a backslash, and one in the mask
        // matches only itself.
        return {FilterFinding::Error(
            L"mask " + Quoted(text) +
                L" holds a backslash, but a mask is matched against the name after the last backslash of "
                L"each selected item, so it matches nothing and the entry never shows",
            folderFix)};
    }
    if (text.find(L'/') != std::wstring::npos)
    {
        return {FilterFinding::Error(
            L"mask " + Quoted(text) +
                L" holds a slash, which no file or folder name on Windows holds, so it matches nothing and the "
                L"entry never shows",
            folderFix)};
    }
    if (text.find_first_of(L";,") != std::wstring::npos)
    {
        const std::vector<std::wstring> patterns = MaskPatterns(text);
        std::wstring fix = L"give each pattern an entry of its own";
        for (size_t i = 0; i < patterns.size(); ++i)
            fix += (i == 0 ? L": " : L", ") + Tag(kMaskElement) + patterns[i] + Tag(L"/" + std::wstring(kMaskElement));
        return {FilterFinding::Error(
            L"mask " + Quoted(text) +
                L" is a list, but a mask is one pattern, matched whole against each name, separator and all, "
                L"so it matches no ordinary name and the entry never shows",
            fix)};
    }
    if (text.empty() && ScopeKindOf(record.scope) == EntryScopeKind::Files)
    {
        // Any other mask matches some name that is not empty.
        return {FilterFinding::Error(
            L"mask is empty, and an empty mask matches only an empty name, which only a drive root has; a "
            L"drive root is a folder, and scope Files admits no folder, so the entry never shows",
            L"leave mask out, or write *.* to test no names")};
    }
    if (text.empty())
    {
        return {FilterFinding::Warning(
            L"mask is empty, and an empty mask matches only an empty name (a drive root), so the entry shows "
            L"for nothing else",
            L"leave mask out, or write *.* to test no names")};
    }
    return {};
}
