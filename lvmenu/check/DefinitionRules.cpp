#include "check/DefinitionRules.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

#include "check/MenuText.h"
#include "definitions/DefinitionVocabulary.h"
#include "definitions/EntryFilters.h"
#include "win/Text.h"

namespace
{
constexpr size_t kNone = static_cast<size_t>(-1);

bool IsBlank(const std::wstring& text)
{
    return Trimmed(text).empty();
}

std::wstring LocalName(const std::wstring& name)
{
    const size_t colon = name.rfind(L':');
    return colon == std::wstring::npos ? name : name.substr(colon + 1);
}

// A name meant as `wanted` that the handler passes over: the handler compares names
// whole and exactly, so other letter case or a namespace prefix makes it another name.
bool IsMisspelling(const std::wstring& name, const wchar_t* wanted)
{
    return name != wanted && EqualsIgnoringAsciiCase(LocalName(name), wanted);
}

bool LooksLikeEntry(const std::wstring& name)
{
    return name == kMenuItemElement || name == kSeparatorElement || IsMisspelling(name, kMenuItemElement) ||
           IsMisspelling(name, kSeparatorElement);
}

template <class Words>
bool IsOneOf(const std::wstring& name, const Words& words)
{
    return std::any_of(std::begin(words), std::end(words), [&](const wchar_t* word) { return name == word; });
}

// The names in a sentence: "min", "min and max", "a, b and c".
template <class Names>
std::wstring Listed(const Names& names)
{
    std::wstring text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? L"" : i + 1 == names.size() ? L" and " : L", ") + std::wstring(names[i]);
    return text;
}

// The value of a filter's attribute on the element, or null when it has none.
const std::wstring* FilterAttribute(const DefinitionElement& element, const wchar_t* name)
{
    for (const DefinitionElement::AttributeValue& attribute : element.filterAttributes)
    {
        if (attribute.name == name)
            return &attribute.value;
    }
    return nullptr;
}

// What the element of a filter says, as the handler's reading gives it to the filter;
// null: the entry has no such element.
template <class Filter>
typename Filter::Written WrittenOf(const DefinitionElement* element)
{
    typename Filter::Written written;
    if (!element)
        return written;
    written.present = true;
    written.text = SharedBstr(element->text.c_str());
    for (size_t i = 0; i < Filter::kAttributes.size(); ++i)
    {
        if (const std::wstring* value = FilterAttribute(*element, Filter::kAttributes[i]))
            written.attributes[i] = SharedBstr(value->c_str());
    }
    return written;
}

// Edits (insertions, deletions, changes, swaps of neighbours) between two names,
// ignoring ASCII letter case; counting stops past `limit`.
size_t EditDistance(const std::wstring& a, const std::wstring& b, size_t limit)
{
    const size_t width = b.size() + 1;
    std::vector<size_t> rows(3 * width);
    size_t* before = &rows[0];
    size_t* previous = &rows[width];
    size_t* current = &rows[2 * width];
    for (size_t j = 0; j < width; ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        size_t best = current[0];
        for (size_t j = 1; j < width; ++j)
        {
            const bool same = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && AsciiLower(a[i - 1]) == AsciiLower(b[j - 2]) &&
                AsciiLower(a[i - 2]) == AsciiLower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
            best = std::min(best, current[j]);
        }
        if (best > limit)
            return best;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// A name a letter or two away from a value name: one edit for short names, two for
// longer ones, so that <targt>, <argument> and <nmae> are caught and <item> is not.
bool IsNearMiss(const std::wstring& name, const wchar_t* wanted)
{
    const std::wstring value = wanted;
    const size_t limit = value.size() <= 4 ? 1 : 2;
    return !EqualsIgnoringAsciiCase(name, value) && EditDistance(name, value, limit) <= limit;
}

// The word of `words` that a name not in the vocabulary was most likely meant as: a
// letter or two away (<targt>, <seperator>), or the word with more around it
// (<helptext>, <menuItems>, <fileMask>). Null when none is close.
template <class Words>
const wchar_t* ClosestWord(const std::wstring& name, const Words& words)
{
    const std::wstring local = LocalName(name);
    for (const wchar_t* word : words)
    {
        if (IsNearMiss(local, word))
            return word;
    }
    for (const wchar_t* word : words)
    {
        const size_t length = std::char_traits<wchar_t>::length(word);
        if (local.size() > length && (EqualsIgnoringAsciiCase(std::wstring_view(local).substr(0, length), word) ||
                                      EqualsIgnoringAsciiCase(std::wstring_view(local).substr(local.size() - length),
                                                              word)))
            return word;
    }
    return nullptr;
}

// Whether the value ends in an odd run of backslashes: before the quote that the
// handler closes it with, such a run escapes that quote for Lorvane.exe's parser
// (CommandLineToArgvW), and an even run is halved and leaves the quote alone.
bool EndsInEscapingBackslash(const std::wstring& text)
{
    const size_t last = text.find_last_not_of(L'\\');
    const size_t run = text.size() - (last == std::wstring::npos ? 0 : last + 1);
    return run % 2 == 1;
}

// A reference to an environment variable, %NAME%, and where it starts; npos for none.
size_t FindVariable(const std::wstring& text, std::wstring& variable)
{
    for (size_t start = text.find(L'%'); start != std::wstring::npos; start = text.find(L'%', start + 1))
    {
        const size_t end = text.find(L'%', start + 1);
        if (end == std::wstring::npos)
            return std::wstring::npos;
        const std::wstring name = text.substr(start + 1, end - start - 1);
        if (!name.empty() && name.find_first_of(L" \t\"") == std::wstring::npos)
        {
            variable = L"%" + name + L"%";
            return start;
        }
    }
    return std::wstring::npos;
}

class Checker
{
public:
    explicit Checker(const DefinitionElements& elements) : elements_(elements) {}

    LintReport Run()
    {
        const DefinitionElement& root = elements_[0];
        const bool rootLooksLikeEntry = LooksLikeEntry(root.name);
        if (rootLooksLikeEntry)
        {
            Add(0, Severity::Error,
                Tag(root.name) + L" is the outermost element, which the handler never takes as an entry: it "
                                 L"reads only the elements directly inside it",
                L"put the entries inside a root element such as <menu>");
        }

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
            else if (!rootLooksLikeEntry)
                CheckUnknownEntry(child);
            CheckNestedEntries(child);
        }

        if (!rootLooksLikeEntry && report_.menuItems + report_.separators == 0)
        {
            Add(0, Severity::Warning,
                Tag(root.name) + L" holds no menuItem or separator directly inside it, so the Lorvane popup will "
                                 L"hold only its fixed entries, Menu Editor... and About...",
                L"add entries such as <menuItem><name>text</name><target>script</target></menuItem>");
        }

        std::stable_sort(report_.findings.begin(), report_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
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
        for (size_t i = entry + 1; i < elements_[entry].end; ++i)
        {
            if (elements_[i].name == name)
                return i;
        }
        return kNone;
    }

    bool HoldsEntries(size_t at) const
    {
        for (size_t i = at + 1; i < elements_[at].end; ++i)
        {
            if (LooksLikeEntry(elements_[i].name))
                return true;
        }
        return false;
    }

    // Any other element directly inside the root: passed over whole, and most often
    // an entry misspelt, or a wrapper around entries.
    void CheckUnknownEntry(size_t child)
    {
        static constexpr const wchar_t* kEntryWords[] = {kMenuItemElement, kSeparatorElement};
        const std::wstring& name = elements_[child].name;
        const std::wstring root = Tag(elements_[0].name);
        std::wstring message = Tag(name) + L" is not an entry: the handler takes only menuItem and separator from "
                                           L"directly inside " + root + L" and passes over every other element";
        std::wstring fix = L"remove it, or make it a menuItem or a separator";
        if (HoldsEntries(child))
            fix = L"remove the " + Tag(name) + L" tags, so that the entries inside stand directly inside " + root;
        else if (const wchar_t* meant = ClosestWord(name, kEntryWords))
        {
            message += L"; did you mean " + Tag(meant) + L"?";
            fix = std::wstring(L"rename it ") + meant;
        }
        Add(child, Severity::Warning, std::move(message), std::move(fix));
    }

    void CheckNestedEntries(size_t child)
    {
        const std::wstring& rootName = elements_[0].name;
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
        for (const wchar_t* value : kMenuItemValues)
            CheckRepeats(entry, value);
        CheckMisspellings(entry, kMenuItemValues);

        const size_t name = FirstInside(entry, kNameElement);
        const bool hasName = name != kNone && !IsBlank(elements_[name].text);
        if (!hasName)
        {
            Add(name == kNone ? entry : name, Severity::Error,
                name == kNone ? L"menu item has no <name>, so the handler shows it without text"
                              : L"menu item's <name> is empty, so the handler shows it without text",
                L"write the item's text as <name>text</name>");
        }
        if (hasName)
            CheckShortcut(name, ScopeKindOf(RecordOf(entry).scope));
        const size_t target = FirstInside(entry, kTargetElement);
        if (target == kNone || IsBlank(elements_[target].text))
        {
            const std::wstring label = hasName ? L"menu item " + Quoted(Trimmed(elements_[name].text)) : L"menu item";
            Add(target == kNone ? entry : target, Severity::Error,
                label + (target == kNone ? L" has no <target>" : L" has an empty <target>") +
                    L", so picking it runs nothing",
                L"name the script to run as <target>script</target>");
        }

        CheckCommandLineValue(entry, kTargetElement);
        CheckCommandLineValue(entry, kArgumentsElement);
        CheckWhatEveryEntryReads(entry, kMenuItemValues);
    }

    // What Windows makes of the & in a name: a single one before a letter or digit
    // marks the keyboard shortcut, which is what the author meant; any other vanishes.
    void CheckShortcut(size_t name, EntryScopeKind scope)
    {
        const std::wstring text = Trimmed(elements_[name].text);
        const DrawnMenuText drawn = DrawMenuText(text);
        const auto stray = std::find_if(drawn.marks.begin(), drawn.marks.end(), [](const DrawnMenuText::Mark& mark) {
            return !IsShortcutCharacter(mark.character);
        });
        if (stray != drawn.marks.end())
        {
            const std::wstring where = stray->character == L'\0'  ? std::wstring(L"at its end")
                                       : stray->character <= L' ' ? std::wstring(L"before a blank")
                                                                  : L"before " + std::wstring(1, stray->character);
            Add(name, Severity::Warning,
                L"name " + Quoted(text) + L" holds a single & " + where +
                    L", which Windows does not show: it takes a single & as the mark of a keyboard shortcut, and "
                    L"the menu shows " + Quoted(drawn.text),
                L"write && for a & that shows (&amp;&amp; in the file)");
            return;
        }
        if (drawn.marks.size() > 1)
        {
            std::wstring letters;
            for (const DrawnMenuText::Mark& mark : drawn.marks)
                letters += (letters.empty() ? L"" : L", ") + std::wstring(1, mark.character);
            Add(name, Severity::Warning,
                L"name " + Quoted(text) + L" marks " + std::to_wstring(drawn.marks.size()) +
                    L" keyboard shortcuts (" + letters +
                    L"), but a menu item has one, so the underlined letter need not be the key that picks it",
                L"keep one & before the shortcut letter, and write && for a & that shows");
            return;
        }
        if (drawn.marks.empty())
            return;

        const wchar_t key = ShortcutKey(drawn.marks[0].character);
        for (const Shortcut& other : shortcuts_)
        {
            // An entry for files alone and one for folders alone meet only where the
            // handler counts no item at all.
            const bool apart = (other.scope == EntryScopeKind::Files && scope == EntryScopeKind::Directories) ||
                               (other.scope == EntryScopeKind::Directories && scope == EntryScopeKind::Files);
            if (other.key != key || apart)
                continue;
            const std::wstring letter(1, drawn.marks[0].character);
            Add(name, Severity::Warning,
                L"shortcut " + letter + L" of " + Quoted(text) + L" is also that of " + Quoted(other.name) +
                    (other.line > 0 ? L" on line " + std::to_wstring(other.line) : std::wstring()) +
                    L": where both show, pressing " + letter + L" moves between them instead of picking one",
                L"give one of them another shortcut letter");
            break;
        }
        shortcuts_.push_back({key, text, elements_[name].line, scope});
    }

    // What the handler reads into the entry's record from its filter elements.
    MenuCommand RecordOf(size_t entry) const
    {
        MenuCommand record;
        FiltersInReadingOrder::ForEach([&](auto filter) {
            using Filter = decltype(filter);
            const size_t at = FirstInside(entry, Filter::kElement);
            Filter::Read(WrittenOf<Filter>(at == kNone ? nullptr : &elements_[at]), record);
        });
        return record;
    }

    // What both kinds of entry read alike: the filter elements, and the attributes and
    // elements they pass over.
    template <class Values>
    void CheckWhatEveryEntryReads(size_t entry, const Values& values)
    {
        CheckFilters(entry);
        CheckStrayAttributes(entry);
        CheckEntryAttributes(entry);
        CheckUnknownValues(entry, values);
    }

    // The handler puts the target and the arguments between quotes on Lorvane.exe's
    // command line, and expands environment variables in the target alone.
    void CheckCommandLineValue(size_t entry, const wchar_t* value)
    {
        const size_t at = FirstInside(entry, value);
        if (at == kNone)
            return;
        const std::wstring& text = elements_[at].text;
        const bool isTarget = std::wstring(value) == kTargetElement;
        const wchar_t* const option = isTarget ? L"/runScript" : L"/scriptArguments";
        // A quote in the target hands Lorvane.exe another script name than the one
        // written; in the arguments it changes how they are split.
        if (text.find(L'"') != std::wstring::npos)
        {
            Add(at, isTarget ? Severity::Error : Severity::Warning,
                Tag(value) + L" holds a double quote, but the handler passes it to Lorvane.exe between quotes of "
                             L"its own (" + option +
                    L" \"...\"), so the quote ends that argument early and Lorvane.exe splits the rest otherwise",
                L"remove the double quotes: the handler quotes the value itself");
        }
        if (EndsInEscapingBackslash(Trimmed(text)))
        {
            Add(at, Severity::Error,
                Tag(value) + L" ends in a backslash, which escapes the quote the handler closes it with (" + option +
                    L" \"...\\\"), so Lorvane.exe receives its switches that follow inside the value",
                isTarget ? std::wstring(L"remove the backslash at the end")
                         : std::wstring(L"remove the backslash at the end, or write it twice (\\\\)"));
        }
        std::wstring variable;
        if (!isTarget && FindVariable(text, variable) != std::wstring::npos)
        {
            Add(at, Severity::Warning,
                Tag(kArgumentsElement) + L" holds " + variable +
                    L", which is passed on as written: the handler expands environment variables in " +
                    Tag(kTargetElement) + L", not in " + Tag(kArgumentsElement),
                L"write the value itself, or let the script read the variable");
        }
    }

    // Entries take everything from the elements inside them; the filters' attributes
    // are told about by CheckStrayAttributes.
    void CheckEntryAttributes(size_t entry)
    {
        const DefinitionElement& element = elements_[entry];
        for (const std::wstring& name : element.attributeNames)
        {
            if (IsOneOf(name, kFilterAttributes) || name.compare(0, 5, L"xmlns") == 0)
                continue;
            const std::wstring local = LocalName(name);
            const bool isValue = element.name == kMenuItemElement ? IsEntryValueName(local)
                                                                   : IsOneOf(local, kSeparatorValues);
            Add(entry, Severity::Warning,
                L"attribute " + name + L" of " + Tag(element.name) +
                    L" is ignored: the handler reads an entry's values only from the elements inside it",
                isValue ? L"write it as an element inside the entry, " + Tag(local) + L"..." + Tag(L"/" + local)
                        : std::wstring(L"remove it"));
        }
    }

    // An element inside the entry that names no value: the handler never reads it,
    // though it reads the values inside it as if they stood in the entry.
    template <class Values>
    void CheckUnknownValues(size_t entry, const Values& values)
    {
        for (size_t i = entry + 1; i < elements_[entry].end; ++i)
        {
            const std::wstring& name = elements_[i].name;
            // Told about elsewhere: entries that are none, values in a separator,
            // values in another letter case.
            if (IsEntryValueName(name) || LooksLikeEntry(name) ||
                std::any_of(std::begin(values), std::end(values),
                            [&](const wchar_t* value) { return IsMisspelling(name, value); }))
                continue;
            std::wstring message = Tag(name) + L" is not read: the handler knows no such value";
            std::wstring fix = L"remove it";
            if (i + 1 < elements_[i].end)
            {
                message += L", though it reads the values inside it";
                fix = L"remove the " + Tag(name) + L" tags, keeping what is inside them";
            }
            else if (const wchar_t* meant = ClosestWord(name, values))
            {
                message += L"; did you mean " + Tag(meant) + L"?";
                fix = std::wstring(L"rename it ") + meant;
            }
            Add(i, Severity::Warning, std::move(message), std::move(fix));
        }
    }

    void CheckSeparator(size_t entry)
    {
        for (size_t i = entry + 1; i < elements_[entry].end; ++i)
        {
            for (const wchar_t* value : kMenuItemTexts)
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
        CheckWhatEveryEntryReads(entry, kSeparatorValues);
    }

    void CheckRepeats(size_t entry, const wchar_t* value)
    {
        const size_t first = FirstInside(entry, value);
        if (first == kNone)
            return;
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

    template <class Values>
    void CheckMisspellings(size_t entry, const Values& values)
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

    // Each filter element the handler reads: what its text says, the names of its
    // attributes, then what their values say.
    void CheckFilters(size_t entry)
    {
        const MenuCommand record = RecordOf(entry);
        FiltersInReadingOrder::ForEach([&](auto filter) {
            using Filter = decltype(filter);
            const size_t at = FirstInside(entry, Filter::kElement);
            if (at == kNone)
                return;
            const typename Filter::Written written = WrittenOf<Filter>(&elements_[at]);
            AddAll(at, Filter::CheckText(written, record));
            CheckAttributeNames(at, Filter::kAttributes);
            AddAll(at, Filter::CheckAttributes(written, record));
        });
    }

    void AddAll(size_t at, FilterFindings findings)
    {
        for (FilterFinding& finding : findings)
            Add(at, finding.error ? Severity::Error : Severity::Warning, std::move(finding.message),
                std::move(finding.fix));
    }

    template <class Names>
    void CheckAttributeNames(size_t at, const Names& wantedNames)
    {
        for (const std::wstring& name : elements_[at].attributeNames)
        {
            for (const wchar_t* wanted : wantedNames)
            {
                if (!IsMisspelling(name, wanted))
                    continue;
                Add(at, Severity::Warning,
                    L"attribute " + name + L" of " + Tag(elements_[at].name) +
                        L" is not read: the handler reads only " + wanted +
                        L", in exactly that letter case and without a prefix",
                    std::wstring(L"rename it ") + wanted);
            }
        }
    }

    // A filter's attributes count only on the entry's first element of that filter;
    // later ones are reported as repeats already.
    void CheckStrayAttributes(size_t entry)
    {
        for (size_t i = entry; i < elements_[entry].end; ++i)
        {
            const DefinitionElement& element = elements_[i];
            FiltersInReadingOrder::ForEach([&](auto filter) {
                using Filter = decltype(filter);
                if (element.name == Filter::kElement)
                    return;
                for (const wchar_t* name : Filter::kAttributes)
                {
                    if (!FilterAttribute(element, name))
                        continue;
                    const std::wstring home = Tag(Filter::kElement);
                    Add(i, Severity::Warning,
                        name + (L" on " + Tag(element.name)) + L" is ignored: the handler reads " +
                            Listed(Filter::kAttributes) + L" only on the entry's first " + home,
                        L"move it onto the entry's " + home + L" element");
                }
            });
        }
    }

    // A menu item's keyboard shortcut, for the entries after it.
    struct Shortcut
    {
        wchar_t key;
        std::wstring name;
        long line;
        EntryScopeKind scope;
    };

    const DefinitionElements& elements_;
    LintReport report_;
    std::vector<Shortcut> shortcuts_;
};
}

std::vector<std::wstring> ValuesReadOtherwise(const DefinitionElements& entry)
{
    std::vector<std::wstring> notes;
    FiltersInReadingOrder::ForEach([&](auto filter) {
        using Filter = decltype(filter);
        const auto isFilter = [](const DefinitionElement& element) { return element.name == Filter::kElement; };
        const auto found = std::find_if(entry.begin() + (entry.empty() ? 0 : 1), entry.end(), isFilter);
        if (found == entry.end())
            return;
        for (std::wstring& note : Filter::ReadOtherwise(WrittenOf<Filter>(&*found)))
            notes.push_back(std::move(note));
    });
    return notes;
}

bool IsEntryValueName(const std::wstring& name)
{
    return IsOneOf(name, kMenuItemValues);
}

LintReport CheckDefinition(const DefinitionElements& elements)
{
    if (elements.empty())
        return {};
    return Checker(elements).Run();
}
