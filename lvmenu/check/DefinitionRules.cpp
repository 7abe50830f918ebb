#include "check/DefinitionRules.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "TextFormat.h"
#include "check/MenuText.h"
#include "definitions/CountValue.h"
#include "definitions/DefinitionVocabulary.h"
#include "definitions/EntryApplies.h"
#include "definitions/FileMask.h"
#include "win/Text.h"

namespace
{
constexpr int kNoBound = -1;
constexpr size_t kNone = static_cast<size_t>(-1);
// The most selected items the handler can count: it counts in signed 32-bit numbers,
// and reads a larger min or max as this. No selection holds that many items.
constexpr int kMostItems = INT_MAX;

// What only a menu item reads; a separator passes over these.
constexpr const wchar_t* kItemOnlyValues[] = {kNameElement, kTargetElement, kArgumentsElement, kHelpElement};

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

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Sign and decimal digits, nothing more, so that the handler's reading of the leading
// number is the whole of it. White space around the number changes nothing.
bool IsPlainCount(const std::wstring& value)
{
    const std::wstring text = Trimmed(value);
    size_t i = text.empty() || (text[0] != L'+' && text[0] != L'-') ? 0 : 1;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
    {
        if (!IsDigit(text[i]))
            return false;
    }
    return true;
}

// The value of a digit in bases up to 16; -1 for any other character.
int DigitValue(wchar_t c)
{
    if (IsDigit(c))
        return c - L'0';
    const wchar_t lower = AsciiLower(c);
    return lower >= L'a' && lower <= L'f' ? lower - L'a' + 10 : -1;
}

// The count a value that is not plain was plainly meant as: a number in another base
// (0x10, 0b101), or one with a sign or a unit around it (~20, >= 2, 20 files). None
// when it reads as nothing of the kind (1.5, two, 1,000), or as more than a count holds.
std::optional<int> MeantCount(const std::wstring& value)
{
    const std::wstring text = Trimmed(value);
    long long number = 0;
    if (text.size() > 2 && text[0] == L'0' && std::wstring_view(L"xXbB").find(text[1]) != std::wstring_view::npos)
    {
        const int base = AsciiLower(text[1]) == L'x' ? 16 : 2;
        for (size_t i = 2; i < text.size(); ++i)
        {
            const int digit = DigitValue(text[i]);
            if (digit < 0 || digit >= base || (number = number * base + digit) > kMostItems)
                return std::nullopt;
        }
        return static_cast<int>(number);
    }

    const size_t first = text.find_first_of(L"0123456789");
    if (first == std::wstring::npos)
        return std::nullopt;
    size_t end = first;
    for (; end < text.size() && IsDigit(text[end]); ++end)
    {
        if ((number = number * 10 + (text[end] - L'0')) > kMostItems)
            return std::nullopt;
    }
    // Signs alone before the digits (not a minus: no count is negative), a word alone after them.
    for (size_t i = 0; i < first; ++i)
    {
        if (!IsAsciiSpace(text[i]) && std::wstring_view(L"+~<>=\u2264\u2265").find(text[i]) == std::wstring_view::npos)
            return std::nullopt;
    }
    for (size_t i = end; i < text.size(); ++i)
    {
        if (!IsAsciiSpace(text[i]) && !::IsCharAlphaW(text[i]))
            return std::nullopt;
    }
    return static_cast<int>(number);
}

// A bound as the reader sees it: the number, or the words for none.
std::wstring BoundText(int read, const wchar_t* noBound)
{
    return read == kNoBound ? std::wstring(noBound) : std::to_wstring(read);
}

// The words for "no bound" of each attribute.
const wchar_t* NoBoundText(const wchar_t* attribute)
{
    return std::wstring(attribute) == kMinAttribute ? L"no lower bound" : L"no upper bound";
}

// Any scope text but the three words, read as All; no text at all reads so too, as a
// bare scope suggests.
bool IsOtherScopeWord(const std::wstring& text)
{
    return !IsBlank(text) && std::find(std::begin(kScopeWords), std::end(kScopeWords), text) == std::end(kScopeWords);
}

std::wstring Assignment(const wchar_t* attribute, int value)
{
    return attribute + (L"=\"" + std::to_wstring(value) + L"\"");
}

std::wstring Tag(const std::wstring& name)
{
    return L"<" + name + L">";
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
template <size_t N>
const wchar_t* ClosestWord(const std::wstring& name, const wchar_t* const (&words)[N])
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
            CheckShortcut(name, ScopeKindOfEntry(entry));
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

    // The scope as the handler reads the entry's first scope element; All without one.
    EntryScopeKind ScopeKindOfEntry(size_t entry) const
    {
        const size_t scope = FirstInside(entry, kScopeElement);
        return scope == kNone ? EntryScopeKind::All : ScopeKindOf(SharedBstr(elements_[scope].text.c_str()));
    }

    // What both kinds of entry read alike: the selection rules, and the attributes and
    // elements they pass over.
    template <size_t N>
    void CheckWhatEveryEntryReads(size_t entry, const wchar_t* const (&values)[N])
    {
        CheckSelectionRules(entry);
        CheckStrayCounts(entry);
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

    // Entries take everything from the elements inside them; min and max are told
    // about by CheckStrayCounts.
    void CheckEntryAttributes(size_t entry)
    {
        const DefinitionElement& element = elements_[entry];
        for (const std::wstring& name : element.attributeNames)
        {
            if (name == kMinAttribute || name == kMaxAttribute || name.compare(0, 5, L"xmlns") == 0)
                continue;
            const std::wstring local = LocalName(name);
            const bool isValue = element.name == kMenuItemElement ? IsEntryValueName(local)
                                                                   : local == kMaskElement || local == kScopeElement;
            Add(entry, Severity::Warning,
                L"attribute " + name + L" of " + Tag(element.name) +
                    L" is ignored: the handler reads an entry's values only from the elements inside it",
                isValue ? L"write it as an element inside the entry, " + Tag(local) + L"..." + Tag(L"/" + local)
                        : std::wstring(L"remove it"));
        }
    }

    // An element inside the entry that names no value: the handler never reads it,
    // though it reads the values inside it as if they stood in the entry.
    template <size_t N>
    void CheckUnknownValues(size_t entry, const wchar_t* const (&values)[N])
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
            CheckMask(mask, ScopeKindOfEntry(entry));

        const size_t scope = FirstInside(entry, kScopeElement);
        if (scope == kNone)
            return;
        CheckScopeWord(scope);
        CheckCountNames(scope);

        const int minCount = CheckCount(scope, elements_[scope].min, kMinAttribute);
        const int maxCount = CheckCount(scope, elements_[scope].max, kMaxAttribute);
        CheckBounds(scope, minCount, maxCount);
    }

    // Bounds that no number of selected items meets.
    void CheckBounds(size_t scope, int minCount, int maxCount)
    {
        if (minCount >= kMostItems)
        {
            Add(scope, Severity::Error,
                L"min " + Quoted(Trimmed(*elements_[scope].min)) + L" is read as " + std::to_wstring(kMostItems) +
                    L", the most the handler's count of selected items can reach, and no selection holds that "
                    L"many items, so the entry never shows",
                L"write the least number of items the entry is for, or leave min out");
            return;
        }
        // The handler's own test, asked at the smallest count min admits (no count is
        // negative): where max turns that count away, it turns away every larger one.
        MenuCommand bounds;
        bounds.scope = SharedBstr(elements_[scope].text.c_str());
        bounds.mask = SharedBstr(kAnyFileMask);
        bounds.minCount = minCount;
        bounds.maxCount = maxCount;
        const int least = std::max(minCount, 0);
        const bool folders = ScopeKindOf(bounds.scope) == EntryScopeKind::Directories;
        const SelectionCounts counts{folders ? 0 : least, folders ? least : 0, least};
        if (FirstFailingTest(counts, SelectionList{}, bounds).failedTest != EntryTest::MaxCount)
            return;
        if (maxCount < 0)
        {
            Add(scope, Severity::Error,
                L"max " + std::to_wstring(maxCount) +
                    L" is negative, and no selection has fewer than 0 items, so the entry never shows",
                L"write a max of 0 or more, or leave max out for no upper bound");
            return;
        }
        Add(scope, Severity::Error,
            L"max " + std::to_wstring(maxCount) + L" is below min " + std::to_wstring(minCount) +
                L", so no number of selected items fits and the entry never shows",
            L"make max at least as large as min");
    }

    void CheckMask(size_t mask, EntryScopeKind scope)
    {
        const std::wstring& text = elements_[mask].text;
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
            Add(mask, Severity::Error,
                L"mask " + Quoted(text) +
                    L" holds a backslash, but a mask is matched against the name after the last backslash of "
                    L"each selected item, so it matches nothing and the entry never shows",
                folderFix);
        }
        else if (text.find(L'/') != std::wstring::npos)
        {
            Add(mask, Severity::Error,
                L"mask " + Quoted(text) +
                    L" holds a slash, which no file or folder name on Windows holds, so it matches nothing and the "
                    L"entry never shows",
                folderFix);
        }
        else if (text.find_first_of(L";,") != std::wstring::npos)
        {
            const std::vector<std::wstring> patterns = MaskPatterns(text);
            std::wstring fix = L"give each pattern an entry of its own";
            for (size_t i = 0; i < patterns.size(); ++i)
                fix += (i == 0 ? L": " : L", ") + Tag(kMaskElement) + patterns[i] + Tag(L"/" + std::wstring(kMaskElement));
            Add(mask, Severity::Error,
                L"mask " + Quoted(text) +
                    L" is a list, but a mask is one pattern, matched whole against each name, separator and all, "
                    L"so it matches no ordinary name and the entry never shows",
                fix);
        }
        else if (text.empty() && scope == EntryScopeKind::Files)
        {
            // Any other mask matches some name that is not empty.
            Add(mask, Severity::Error,
                L"mask is empty, and an empty mask matches only an empty name, which only a drive root has; a "
                L"drive root is a folder, and scope Files admits no folder, so the entry never shows",
                L"leave mask out, or write *.* to test no names");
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
        if (!IsOtherScopeWord(text))
            return;
        std::wstring fix = L"write Files, Directories or All";
        for (const wchar_t* word : kScopeWords)
        {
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
    // what the attribute plainly says, and the count it was meant as where one is plain.
    int CheckCount(size_t scope, const std::optional<std::wstring>& value, const wchar_t* attribute)
    {
        if (!value)
            return kNoBound;
        const int read = ScanCountValue(value->c_str());
        if (IsPlainCount(*value))
            return read;
        const std::optional<int> meant = MeantCount(*value);
        Add(scope, Severity::Warning,
            attribute + (L" " + Quoted(*value)) + L" is not a plain whole number; the handler reads it as " +
                BoundText(read, NoBoundText(attribute)),
            meant ? L"write " + Assignment(attribute, *meant)
                  : L"write the count in decimal digits alone" +
                        (read == kNoBound ? L", or leave " + (attribute + std::wstring(L" out")) : std::wstring()));
        return read;
    }

    // min and max count only on the entry's first scope element; later scope elements
    // are reported as repeats already.
    void CheckStrayCounts(size_t entry)
    {
        for (size_t i = entry; i < elements_[entry].end; ++i)
        {
            const DefinitionElement& element = elements_[i];
            if (element.name == kScopeElement)
                continue;
            for (const auto* attribute : {&element.min, &element.max})
            {
                if (!*attribute)
                    continue;
                const wchar_t* name = attribute == &element.min ? kMinAttribute : kMaxAttribute;
                Add(i, Severity::Warning,
                    name + (L" on " + Tag(element.name)) +
                        L" is ignored: the handler reads min and max only on the entry's first <scope>",
                    L"move it onto the entry's <scope> element");
            }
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
    const auto scope = std::find_if(entry.begin() + (entry.empty() ? 0 : 1), entry.end(),
                                    [](const DefinitionElement& element) { return element.name == kScopeElement; });
    if (scope == entry.end())
        return notes;
    if (IsOtherScopeWord(scope->text))
        notes.push_back(L"scope " + Quoted(scope->text) + L" is read as " + kAllScope);
    for (const auto& [attribute, value] :
         {std::make_pair(kMinAttribute, &scope->min), std::make_pair(kMaxAttribute, &scope->max)})
    {
        if (*value && !IsPlainCount(**value))
            notes.push_back(attribute + (L" " + Quoted(**value)) + L" is read as " +
                            BoundText(ScanCountValue((*value)->c_str()), NoBoundText(attribute)));
    }
    return notes;
}

bool IsEntryValueName(const std::wstring& name)
{
    return std::find_if(std::begin(kMenuItemValues), std::end(kMenuItemValues),
                        [&](const wchar_t* value) { return name == value; }) != std::end(kMenuItemValues);
}

LintReport CheckDefinition(const DefinitionElements& elements)
{
    if (elements.empty())
        return {};
    return Checker(elements).Run();
}
