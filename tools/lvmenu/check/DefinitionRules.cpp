/*
 * Compares the elements of a definition file with what the handler would read and turns the
 * differences into findings, each with a suggested fix. The elements form one flat list in
 * document order, where an element's end is the index just past its last descendant, so a subtree
 * is an index range. CheckDefinition runs a Checker, which steps through the root's direct
 * children, sends entries to the menu item or separator checks and looks below each child for
 * misplaced entries. The checks share one report, whose findings are sorted by line at the end.
 */
#include "check/DefinitionRules.h"

#include <algorithm>

#include "TextFormat.h"
#include "definitions/CountValue.h"
#include "definitions/DefinitionVocabulary.h"
#include "definitions/EntryApplies.h"
#include "win/Text.h"

namespace
{
// Shares the int range with real readings, so a bound read as -1 means no bound, while -2 and
// below are negative bounds.
constexpr int kNoBound = -1;
// An index that no element can have; FirstInside returns it when nothing matches.
constexpr size_t kNone = static_cast<size_t>(-1);

// What only a menu item reads; a separator passes over these.
constexpr const wchar_t* kItemOnlyValues[] = {kNameElement, kTargetElement, kArgumentsElement, kHelpElement};

bool IsBlank(const std::wstring& text)
{
    return Trimmed(text).empty();
}

std::wstring LocalName(const std::wstring& name)
{
    // Cuts at the last colon, so "m:menuItem" gives "menuItem" and a name without a colon comes
    // back whole.
    const size_t colon = name.rfind(L':');
    return colon == std::wstring::npos ? name : name.substr(colon + 1);
}

// A name meant as `wanted` that the handler passes over: the handler compares names
// whole and exactly, so other letter case or a namespace prefix makes it another name.
bool IsMisspelling(const std::wstring& name, const wchar_t* wanted)
{
    // The exact name is ruled out first, since it would also pass the looser test. For menuItem,
    // "MenuItem" and "m:menuItem" are misspellings, but "menuItems" is not, as only case and
    // prefix are forgiven.
    return name != wanted && EqualsIgnoringAsciiCase(LocalName(name), wanted);
}

// Covers both real entries and misspelled ones, so a misplaced entry is reported even if its name
// is wrong too.
bool LooksLikeEntry(const std::wstring& name)
{
    return name == kMenuItemElement || name == kSeparatorElement || IsMisspelling(name, kMenuItemElement) ||
           IsMisspelling(name, kSeparatorElement);
}

// Sign and decimal digits, nothing more, so that the handler's reading of the leading
// number is the whole of it. White space around the number changes nothing.
bool IsPlainCount(const std::wstring& value)
{
    const std::wstring text = Trimmed(value);
    // Skips one leading sign. Empty text leaves i at 0 and a lone "+" leaves it at 1, both equal
    // to the size, so neither counts as a number. "-12" passes, while "12 items" fails at the
    // space.
    size_t i = text.empty() || (text[0] != L'+' && text[0] != L'-') ? 0 : 1;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
    {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    }
    return true;
}

std::wstring Tag(const std::wstring& name)
{
    return L"<" + name + L">";
}

// Holds one run over one element list. Methods pass indexes into that list rather than elements,
// because the index range up to end is what finds an element's descendants.
class Checker
{
public:
    explicit Checker(const DefinitionElements& elements) : elements_(elements) {}

    DefinitionReport Run()
    {
        // Element 0 is the root, so the list must not be empty; CheckDefinition sees to that.
        const DefinitionElement& root = elements_[0];
        const bool rootLooksLikeEntry = LooksLikeEntry(root.name);
        if (rootLooksLikeEntry)
        {
            Add(0, Severity::Error,
                Tag(root.name) + L" is the outermost element, which the handler never takes as an entry: it "
                                 L"reads only the elements directly inside it",
                L"put the entries inside a root element such as <menu>");
        }

        // Jumping to the child's end skips its descendants. With a root ending at 6 and children
        // at 1 (end 4) and 4 (end 6), the loop visits 1 and 4 only.
        for (size_t child = 1; child < root.end; child = elements_[child].end)
        {
            const std::wstring& name = elements_[child].name;
            if (name == kMenuItemElement)
            {
                CheckMenuItem(child);
                ++report_.menuItems;
            }
            else if (name == kSeparatorElement)
            {
                CheckSeparator(child);
                ++report_.separators;
            }
            else if (LooksLikeEntry(name))
            {
                const wchar_t* meant = IsMisspelling(name, kMenuItemElement) ? kMenuItemElement : kSeparatorElement;
                Add(child, Severity::Error,
                    Tag(name) + L" is not an entry: the handler takes only elements named exactly menuItem or "
                                L"separator (letter case counts, no prefix), so it never shows this one",
                    std::wstring(L"rename it ") + meant);
            }
            // Runs for each child, whatever its name, so entries wrapped in a grouping element or
            // in a misspelled entry are found as well.
            CheckNestedEntries(child);
        }

        // Left out when the root itself looks like an entry, since the error added above already
        // explains the missing entries. Misspelled children do not raise the counts, so a file
        // with only those gets this warning too.
        if (!rootLooksLikeEntry && report_.menuItems + report_.separators == 0)
        {
            Add(0, Severity::Warning,
                Tag(root.name) + L" holds no menuItem or separator directly inside it, so the Lorvane popup will "
                                 L"hold only its fixed entries, Menu Editor... and About...",
                L"add entries such as <menuItem><name>text</name><target>script</target></menuItem>");
        }

        // Checks add findings by rule, not by position. The sort has to be stable so that findings
        // with the same line number, as when lines are unknown, keep the order in which they were
        // added.
        std::stable_sort(report_.findings.begin(), report_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        // Moves the report out of the member, so Run is good for one call per Checker.
        return std::move(report_);
    }

private:
    void Add(size_t at, Severity severity, std::wstring message, std::wstring fix)
    {
        report_.findings.push_back({elements_[at].line, severity, std::move(message), std::move(fix)});
    }

    // The first element of that name inside the entry, in document order: the one the
    // handler takes the value from, however deep it lies.
    size_t FirstInside(size_t entry, const wchar_t* name) const
    {
        // Covers the whole subtree, not just direct children, and stops at the first match. The
        // entry itself is excluded by starting one past it.
        for (size_t i = entry + 1; i < elements_[entry].end; ++i)
        {
            if (elements_[i].name == name)
                return i;
        }
        return kNone;
    }

    void CheckNestedEntries(size_t child)
    {
        const std::wstring& rootName = elements_[0].name;
        // Starts below the child because Run has already judged the child itself. The parent index
        // then names the element that wrongly encloses the entry.
        for (size_t i = child + 1; i < elements_[child].end; ++i)
        {
            if (!LooksLikeEntry(elements_[i].name))
                continue;
            Add(i, Severity::Error,
                Tag(elements_[i].name) + L" inside " + Tag(elements_[elements_[i].parent].name) +
                    L" is not an entry: the handler takes entries only from directly inside " + Tag(rootName) +
                    L", so it never shows this one",
                L"move it up to sit directly inside " + Tag(rootName));
        }
    }

    void CheckMenuItem(size_t entry)
    {
        // Repeats and misspellings are looked for before the values are judged; the later checks
        // look only at the first exact match of each name.
        for (const wchar_t* value : kMenuItemValues)
            CheckRepeats(entry, value);
        CheckMisspellings(entry, kMenuItemValues);

        const size_t name = FirstInside(entry, kNameElement);
        const bool hasName = name != kNone && !IsBlank(elements_[name].text);
        if (!hasName)
        {
            // A missing name is reported on the entry's line, a blank one on the line of the
            // <name> element itself.
            Add(name == kNone ? entry : name, Severity::Error,
                name == kNone ? L"menu item has no <name>, so the handler shows it without text"
                              : L"menu item's <name> is empty, so the handler shows it without text",
                L"write the item's text as <name>text</name>");
        }
        const size_t target = FirstInside(entry, kTargetElement);
        if (target == kNone || IsBlank(elements_[target].text))
        {
            // The label quotes the item's text to help find it, but only if there is some; a
            // nameless item is called just "menu item".
            const std::wstring label = hasName ? L"menu item " + Quoted(Trimmed(elements_[name].text)) : L"menu item";
            Add(target == kNone ? entry : target, Severity::Error,
                label + (target == kNone ? L" has no <target>" : L" has an empty <target>") +
                    L", so picking it runs nothing",
                L"name the script to run as <target>script</target>");
        }

        CheckSelectionRules(entry);
        CheckStrayCounts(entry);
    }

    void CheckSeparator(size_t entry)
    {
        // An element can match both here and in an item-only name's spelling, but only exact names
        // are reported by this loop; misspellings are checked against the separator's own values
        // further down.
        for (size_t i = entry + 1; i < elements_[entry].end; ++i)
        {
            for (const wchar_t* value : kItemOnlyValues)
            {
                if (elements_[i].name != value)
                    continue;
                Add(i, Severity::Warning,
                    Tag(value) + L" inside a separator is ignored: a separator shows no text and runs nothing",
                    L"remove it, or make the entry a menuItem");
            }
        }
        for (const wchar_t* value : kSeparatorValues)
            CheckRepeats(entry, value);
        CheckMisspellings(entry, kSeparatorValues);

        CheckSelectionRules(entry);
        CheckStrayCounts(entry);
    }

    void CheckRepeats(size_t entry, const wchar_t* value)
    {
        const size_t first = FirstInside(entry, value);
        if (first == kNone)
            return;
        // The line is 0 or less when it is not known, and the message then leaves out where the
        // first one stands.
        const long firstLine = elements_[first].line;
        for (size_t i = first + 1; i < elements_[entry].end; ++i)
        {
            if (elements_[i].name != value)
                continue;
            Add(i, Severity::Warning,
                L"another " + Tag(value) + L" is ignored: the handler reads only the first one" +
                    (firstLine > 0 ? L", on line " + std::to_wstring(firstLine) : std::wstring()),
                L"remove it, or merge it into the first");
        }
    }

    // Takes the array by reference so that N is deduced, which lets the menu item and separator
    // vocabularies differ in length.
    template <size_t N>
    void CheckMisspellings(size_t entry, const wchar_t* const (&values)[N])
    {
        for (size_t i = entry + 1; i < elements_[entry].end; ++i)
        {
            for (const wchar_t* value : values)
            {
                if (!IsMisspelling(elements_[i].name, value))
                    continue;
                Add(i, Severity::Warning,
                    Tag(elements_[i].name) + L" is not read: the handler reads only " + Tag(value) +
                        L", in exactly that letter case and without a prefix",
                    std::wstring(L"rename it ") + value);
            }
        }
    }

    void CheckSelectionRules(size_t entry)
    {
        const size_t mask = FirstInside(entry, kMaskElement);
        if (mask != kNone)
            CheckMask(mask);

        // Only the first scope is checked for its word and bounds. Without one there are no bounds
        // to compare, and stray min and max are left to CheckStrayCounts.
        const size_t scope = FirstInside(entry, kScopeElement);
        if (scope == kNone)
            return;
        CheckScopeWord(scope);
        CheckCountNames(scope);

        const int minCount = CheckCount(scope, elements_[scope].min, kMinAttribute, L"no lower bound");
        const int maxCount = CheckCount(scope, elements_[scope].max, kMaxAttribute, L"no upper bound");
        // A max of -5 is below kNoBound and can never fit. Bounds are compared only if both exist:
        // min 5 with max 2 is an error, while min 3 with max 3 fits exactly three items.
        if (maxCount < kNoBound)
        {
            Add(scope, Severity::Error,
                L"max " + std::to_wstring(maxCount) +
                    L" is negative, and no selection has fewer than 0 items, so the entry never shows",
                L"write a max of 0 or more, or leave max out for no upper bound");
        }
        else if (maxCount != kNoBound && minCount != kNoBound && maxCount < minCount)
        {
            Add(scope, Severity::Error,
                L"max " + std::to_wstring(maxCount) + L" is below min " + std::to_wstring(minCount) +
                    L", so no number of selected items fits and the entry never shows",
                L"make max at least as large as min");
        }
    }

    void CheckMask(size_t mask)
    {
        // The text is taken untrimmed, so a mask of spaces alone is not treated as empty.
        const std::wstring& text = elements_[mask].text;
        if (text.find(L'\\') != std::wstring::npos)
        {
            // A selected item's name never holds a backslash, and one in the mask
            // matches only itself.
            const std::wstring namePart = FileNamePart(text.c_str());
            // The fix offers the part after the folder, so a mask such as docs\*.txt leads to
            // *.txt. If no name part is left, a general example stands in.
            Add(mask, Severity::Error,
                L"mask " + Quoted(text) +
                    L" holds a backslash, but a mask is matched against the name after the last backslash of "
                    L"each selected item, so it matches nothing and the entry never shows",
                namePart.empty() ? std::wstring(L"write a name pattern without a folder, such as *.txt")
                                 : L"write only the name pattern, " + namePart);
        }
        else if (text.empty())
        {
            Add(mask, Severity::Warning,
                L"mask is empty, and an empty mask matches only an empty name (a drive root), so the entry shows "
                L"for nothing else",
                L"leave mask out, or write *.* to test no names");
        }
    }

    void CheckScopeWord(size_t scope)
    {
        const std::wstring& text = elements_[scope].text;
        // No text reads as All, which is what a bare scope suggests anyway.
        if (IsBlank(text) || std::find(std::begin(kScopeWords), std::end(kScopeWords), text) != std::end(kScopeWords))
            return;
        std::wstring fix = L"write Files, Directories or All";
        for (const wchar_t* word : kScopeWords)
        {
            // Narrows the fix when only case or outer white space is off: "files" gets "write
            // Files", while "Folders" keeps the general advice.
            if (EqualsIgnoringAsciiCase(Trimmed(text), word))
                fix = std::wstring(L"write ") + word;
        }
        Add(scope, Severity::Warning,
            L"scope " + Quoted(text) +
                L" is not Files, Directories or All, so the handler reads it as All and shows the entry for files "
                L"and folders alike",
            fix);
    }

    void CheckCountNames(size_t scope)
    {
        // Works from the raw attribute names, because a misspelled one such as "Min" is not what
        // the min and max bounds are taken from.
        for (const std::wstring& name : elements_[scope].attributeNames)
        {
            for (const wchar_t* wanted : {kMinAttribute, kMaxAttribute})
            {
                if (!IsMisspelling(name, wanted))
                    continue;
                Add(scope, Severity::Warning,
                    L"attribute " + name + L" of <scope> is not read: the handler reads only " + wanted +
                        L", in exactly that letter case and without a prefix",
                    std::wstring(L"rename it ") + wanted);
            }
        }
    }

    // The bound the handler reads from the attribute, with a word when that is not
    // what the attribute plainly says.
    int CheckCount(size_t scope, const std::optional<std::wstring>& value, const wchar_t* attribute,
                   const wchar_t* noBound)
    {
        // An absent attribute is a valid way to leave the bound open, so it gives no finding.
        if (!value)
            return kNoBound;
        const int read = ScanCountValue(value->c_str());
        if (!IsPlainCount(*value))
        {
            // The example repeats the number that was read if it is 0 or more, so following the
            // advice keeps the present behaviour. A negative reading falls back to 2.
            const std::wstring example = std::to_wstring(read >= 0 ? read : 2);
            Add(scope, Severity::Warning,
                attribute + (L" " + Quoted(*value)) + L" is not a plain whole number; the handler reads it as " +
                    (read == kNoBound ? std::wstring(noBound) : std::to_wstring(read)),
                L"write the number in decimal digits, such as " + (attribute + (L"=\"" + example + L"\"")) +
                    (read == kNoBound ? L", or leave " + (attribute + std::wstring(L" out")) : std::wstring()));
        }
        // Returns the handler's reading even after a warning, so the comparison of min with max
        // uses the bounds that really apply.
        return read;
    }

    // min and max count only on the entry's first scope element; later scope elements
    // are reported as repeats already.
    void CheckStrayCounts(size_t entry)
    {
        // Starts at the entry itself, unlike the other walks, because min or max written on
        // <menuItem> or <separator> is a stray count too.
        for (size_t i = entry; i < elements_[entry].end; ++i)
        {
            const DefinitionElement& element = elements_[i];
            if (element.name == kScopeElement)
                continue;
            for (const auto* attribute : {&element.min, &element.max})
            {
                if (!*attribute)
                    continue;
                // The loop variable points at one of the element's two members, so comparing
                // addresses tells which attribute it is.
                const wchar_t* name = attribute == &element.min ? kMinAttribute : kMaxAttribute;
                // The parentheses make a std::wstring first; without them two plain character
                // pointers would be added, which does not compile.
                Add(i, Severity::Warning,
                    name + (L" on " + Tag(element.name)) +
                        L" is ignored: the handler reads min and max only on the entry's first <scope>",
                    L"move it onto the entry's <scope> element");
            }
        }
    }

    // Only a reference, so the list must outlive the Checker.
    const DefinitionElements& elements_;
    DefinitionReport report_;
};
}

bool IsEntryValueName(const std::wstring& name)
{
    // Looks in the menu item values only, comparing content exactly, so other letter case or a
    // prefix gives false.
    return std::find_if(std::begin(kMenuItemValues), std::end(kMenuItemValues),
                        [&](const wchar_t* value) { return name == value; }) != std::end(kMenuItemValues);
}

DefinitionReport CheckDefinition(const DefinitionElements& elements)
{
    // Without elements there is no root to start from, so the result is a report without findings.
    if (elements.empty())
        return {};
    return Checker(elements).Run();
}
