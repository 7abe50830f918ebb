#include "definitions/EntryApplies.h"

#include "definitions/FileMask.h"

namespace
{
constexpr int kNoBound = -1;

enum class Scope
{
    Files,
    Directories,
    All,
};

Scope ScopeOf(const SharedBstr& word) noexcept
{
    if (word == L"Files")
        return Scope::Files;
    if (word == L"Directories")
        return Scope::Directories;
    return Scope::All;
}

int CountedItems(Scope scope, const SelectionCounts& counts) noexcept
{
    switch (scope)
    {
    case Scope::Files:
        return counts.fileCount;
    case Scope::Directories:
        return counts.directoryCount;
    case Scope::All:
        break;
    }
    return counts.itemCount;
}
}

const wchar_t* FileNamePart(const wchar_t* path) noexcept
{
    if (!path)
        return L"";
    const wchar_t* part = path;
    for (const wchar_t* c = path; *c != L'\0'; ++c)
    {
        if (*c == L'\\')
            part = c + 1;
    }
    return part;
}

const wchar_t* FileNamePart(const std::wstring& path) noexcept
{
    const size_t backslash = path.rfind(L'\\');
    return path.c_str() + (backslash == std::wstring::npos ? 0 : backslash + 1);
}

bool EntryApplies(const SelectionCounts& counts, const SelectionList& selection, const MenuCommand& record) noexcept
{
    const Scope scope = ScopeOf(record.scope);
    if (scope == Scope::Files && counts.directoryCount > 0)
        return false;
    if (scope == Scope::Directories && counts.fileCount > 0)
        return false;

    const int counted = CountedItems(scope, counts);
    if (record.minCount != kNoBound && counted < record.minCount)
        return false;
    if (record.maxCount != kNoBound && counted > record.maxCount)
        return false;

    // "*.*" means no mask (an entry without one reads so): names without a dot pass too.
    if (record.mask == L"*.*")
        return true;
    for (const SelectedItem& item : selection)
    {
        if (!MatchFileMask(record.mask.c_str(), FileNamePart(item.path)))
            return false;
    }
    return true;
}
