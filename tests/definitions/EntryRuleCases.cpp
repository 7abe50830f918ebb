/*
 * Holds the table of rule cases for menu entries and turns a case's values into the forms that
 * callers need. Each row pairs scope, bounds and mask with a selection and the expected verdict,
 * and is built once by small helpers that fix the outcome. From there the values take one of two
 * paths: RuleElements writes them as XML for a definition file, while Record and Selection build
 * the in-memory arguments for judging an entry directly. Both paths must express the same rules,
 * so a change to how null, -1 or the any-file mask is treated in one has to be matched in the
 * other.
 */
#include "definitions/EntryRuleCases.h"

#include <climits>
#include <utility>

#include "shellhost/DefinitionText.h"

namespace
{
// Gives f0.txt to f9.txt, ten distinct names, so rows can have a count well away from the small
// bounds.
std::vector<std::wstring> TenFiles()
{
    std::vector<std::wstring> names;
    for (int i = 0; i < 10; ++i)
        names.push_back(L"f" + std::to_wstring(i) + L".txt");
    return names;
}

// Eleven items: the ten files and one folder. The trailing backslash is what marks Docs as a
// folder, so dropping it would turn the row into a files-only selection.
std::vector<std::wstring> TenFilesAndDocs()
{
    std::vector<std::wstring> names = TenFiles();
    names.push_back(L"Docs\\");
    return names;
}

// A row of the table, by its outcome.
EntryRuleCase Applies(const char* what, EntryRules rules, std::vector<std::wstring> names)
{
    // The last member, throughDll, is not listed, so it keeps its default of true. A row runs
    // through the DLL unless OnlyAsARecord is applied to it.
    return {what, rules, std::move(names), true};
}

EntryRuleCase LeftOut(const char* what, EntryRules rules, std::vector<std::wstring> names)
{
    return {what, rules, std::move(names), false};
}
}

// Returns a changed copy and leaves the object itself alone. The total is recomputed from both
// kinds, so calls can be chained in either order: Files(3) gives a total of 3, and Directories(2)
// on that result gives 3 + 2 = 5.
Counts Counts::Files(int files) const
{
    Counts result = *this;
    result.counts.fileCount = files;
    result.counts.itemCount = files + counts.directoryCount;
    return result;
}

Counts Counts::Directories(int directories) const
{
    Counts result = *this;
    result.counts.directoryCount = directories;
    // Uses the file count already held, so a later Directories call replaces the earlier folder
    // count instead of adding to it.
    result.counts.itemCount = counts.fileCount + directories;
    return result;
}

// Works on a copy, so it can be chained onto the temporary that Applies or LeftOut returns inside
// the table.
EntryRuleCase EntryRuleCase::OnlyAsARecord() const
{
    EntryRuleCase c = *this;
    c.throughDll = false;
    return c;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The rules hold bare pointers to their texts, so a new row must use string literals or
// other text that lives as long as the table.
const std::vector<EntryRuleCase>& EntryRuleCases()
{
    // Rows that look alike often differ in one deciding point. Ten files and a folder with scope
    // Files, min 1 and max 20 are left out although ten is within the bounds, so the folder alone
    // decides. A maximum of -1 is no bound, but -5 is one that even an empty selection fails. The
    // drive-root rows behave as if the name were empty: the empty mask and ** match it, while ?*
    // needs a character and C: finds none.
    static const std::vector<EntryRuleCase> cases = {
        Applies("defaults: every selection", Rules().Scope(L"All"), {L"README", L"Docs\\"}),
        Applies("no rules", Rules(), {L"a.jpg", L"Docs\\"}),
        Applies("Files, files alone", Rules().Scope(L"Files"), TenFiles()),
        Applies("Files, files only", Rules().Scope(L"Files"), {L"a.jpg", L"b.jpg"}),
        LeftOut("Files, a directory among ten files", Rules().Scope(L"Files"), TenFilesAndDocs()),
        LeftOut("Files, a directory, bounds that would admit", Rules().Scope(L"Files").Min(1).Max(20),
                TenFilesAndDocs()),
        LeftOut("Files, max 0", Rules().Scope(L"Files").Max(0), {L"a.jpg"}),
        LeftOut("Directories, a file selected", Rules().Scope(L"Directories"), {L"a.txt", L"Docs\\"}),
        LeftOut("Directories, a file", Rules().Scope(L"Directories"), {L"a.jpg"}),
        LeftOut("Directories min 2, one directory", Rules().Scope(L"Directories").Min(2), {L"Docs\\"}),
        Applies("Directories min 2, two directories", Rules().Scope(L"Directories").Min(2), {L"Docs\\", L"Projects\\"}),
        LeftOut("All max 3, four items", Rules().Scope(L"All").Max(3), {L"a.txt", L"README", L"Docs\\", L"Projects\\"}),
        LeftOut("All max 3, four items of both kinds", Rules().Scope(L"All").Max(3),
                {L"a.jpg", L"b.jpg", L"README", L"Docs\\"}),
        Applies("All max 3, three items", Rules().Scope(L"All").Max(3), {L"a.txt", L"README", L"Docs\\"}),
        LeftOut("All counts files and directories", Rules().Scope(L"All").Max(1), {L"a.txt", L"Docs\\"}),
        Applies("Files counts the files", Rules().Scope(L"Files").Min(2).Max(2), {L"a.txt", L"README"}),
        LeftOut("no scope text, min 2, one item", Rules().Min(2), {L"a.jpg"}),
        Applies("no scope text, min 2, two items", Rules().Min(2), {L"a.jpg", L"Docs\\"}),
        Applies("min -5 is no lower bound", Rules().Scope(L"All").Min(-5), {L"a.txt"}),
        Applies("min -5 is no bound with Files", Rules().Scope(L"Files").Min(-5), {L"a.jpg"}),
        LeftOut("max -5 admits nothing", Rules().Scope(L"All").Max(-5), {}).OnlyAsARecord(),
        LeftOut("max -5 admits no file", Rules().Scope(L"Files").Max(-5), {L"a.jpg"}),
        Applies("max -1 is no bound", Rules(), {L"a.jpg", L"b.jpg", L"Docs\\"}),
        Applies("max 0 with scope Files, nothing counted", Rules().Scope(L"Files").Max(0), {}).OnlyAsARecord(),
        LeftOut("max 0 with scope Files, one file", Rules().Scope(L"Files").Max(0), {L"a.txt"}),
        Applies("saturated bounds", Rules().Scope(L"All").Min(INT_MIN).Max(INT_MAX), {L"a.txt"}),
        LeftOut("min above every count", Rules().Scope(L"All").Min(INT_MAX), {L"a.txt"}),
        Applies("three items, min 3 max 3", Rules().Min(3).Max(3), {L"a.jpg", L"b.jpg", L"Docs\\"}),
        LeftOut("three items, min 4", Rules().Min(4), {L"a.jpg", L"b.jpg", L"Docs\\"}),
        LeftOut("files and a folder, Files", Rules().Scope(L"Files"), {L"a.jpg", L"b.jpg", L"Docs\\"}),
        LeftOut("files and a folder, Directories", Rules().Scope(L"Directories"), {L"a.jpg", L"b.jpg", L"Docs\\"}),
        Applies("two files, exactly 2 Files", Rules().Scope(L"Files").Min(2).Max(2), {L"a.jpg", L"b.jpg"}),
        Applies("one folder, exactly 1 Directories", Rules().Scope(L"Directories").Min(1).Max(1), {L"Docs\\"}),

        Applies("*.* passes a name without a dot", Rules().Scope(L"All"), {L"README", L"Docs\\"}),
        LeftOut("*.txt fails README", Rules().Scope(L"All").Mask(L"*.txt"), {L"README", L"Docs\\"}),
        LeftOut("another mask tests names without a dot", Rules().Mask(L"*.txt"), {L"README"}),
        LeftOut("every item is tested", Rules().Scope(L"All").Mask(L"*.txt"), {L"a.txt", L"README"}),
        LeftOut("every item must match the mask", Rules().Mask(L"*.jpg"), {L"a.jpg", L"notes.txt"}),
        Applies("every item matches", Rules().Scope(L"All").Mask(L"*.txt"), {L"a.txt", L"b.txt"}),
        Applies("mask matched by every file", Rules().Mask(L"*.jpg"), {L"a.jpg", L"b.jpg"}),
        LeftOut("case counts", Rules().Scope(L"Files").Mask(L"*.jpg"), {L"C.JPG"}),
        LeftOut("only the file-name part is tested", Rules().Scope(L"All").Mask(L"C:*"), {L"a.txt"}),
        LeftOut("mask equal to *.* only when exact", Rules().Scope(L"All").Mask(L"*.* "), {L"README"}).OnlyAsARecord(),
        LeftOut("absent mask is the empty mask", Rules().Scope(L"All").Mask(nullptr), {L"README"}),
        LeftOut("empty mask matches no name", Rules().Mask(L""), {L"a.jpg"}),
        Applies("a directory matching the mask", Rules().Scope(L"All").Mask(L"Doc?"), {L"Docs\\"}),
        Applies("a directory matching, scope Directories", Rules().Scope(L"Directories").Mask(L"Doc*"), {L"Docs\\"}),
        LeftOut("a directory matching, scope Files", Rules().Scope(L"Files").Mask(L"Doc*"), {L"Docs\\"}),

        Applies("drive root, *.*", Rules().Scope(L"All"), {L"C:\\"}),
        Applies("drive root, empty mask", Rules().Scope(L"All").Mask(L""), {L"C:\\"}),
        Applies("drive root, stars", Rules().Scope(L"All").Mask(L"**"), {L"C:\\"}),
        LeftOut("drive root, ?*", Rules().Scope(L"All").Mask(L"?*"), {L"C:\\"}),
        LeftOut("drive root, its own name", Rules().Scope(L"All").Mask(L"C:"), {L"C:\\"}),

        Applies("nothing selected, Files", Rules().Scope(L"Files").Mask(L"*.txt"), {}).OnlyAsARecord(),
        Applies("nothing selected, Directories", Rules().Scope(L"Directories").Mask(L"*.txt"), {}).OnlyAsARecord(),
        Applies("nothing selected, All", Rules().Scope(L"All").Mask(L"*.txt"), {}).OnlyAsARecord(),
        LeftOut("nothing selected, min 1", Rules().Scope(L"All").Min(1), {}).OnlyAsARecord(),

        Applies("lower-case files is All", Rules().Scope(L"files"), {L"a.txt", L"Docs\\"}),
        Applies("lower-case files means All for a folder", Rules().Scope(L"files"), {L"Docs\\"}),
        LeftOut("other words are All", Rules().Scope(L"Folders").Max(1), {L"a.txt", L"Docs\\"}),
        Applies("another word means All", Rules().Scope(L"Folders"), {L"a.jpg"}),
        Applies("absent scope is All", Rules().Min(2).Max(2), {L"a.txt", L"Docs\\"}),
    };
    return cases;
}

std::string RuleElements(const EntryRuleCase& c)
{
    const EntryRules& rules = c.rules;
    std::string scope;
    // Only -1 means that no bound is written. Other negative values go into the file as they are,
    // so the rows with -5 reach the reader as min='-5' or max='-5'.
    if (rules.minCount != -1)
        scope += " min='" + std::to_string(rules.minCount) + "'";
    if (rules.maxCount != -1)
        scope += " max='" + std::to_string(rules.maxCount) + "'";
    std::string elements;
    if (rules.scope)
        elements = TextElement("scope", rules.scope);
    // The attributes are spliced in after the six characters of "<scope", so this relies on
    // TextElement's result starting with exactly those. Files with min 2 and max 2 becomes <scope
    // min='2' max='2'>Files</scope>; bounds without a scope text become an empty element such as
    // <scope min='2'/>.
    if (!scope.empty())
        elements = rules.scope ? "<scope" + scope + elements.substr(6) : "<scope" + scope + "/>";
    // The reader's own default: no mask element at all.
    if (!rules.mask || std::wstring(rules.mask) != L"*.*")
        elements += TextElement("mask", rules.mask ? rules.mask : L"");
    return elements;
}

// Null and empty differ here: a null text leaves the record's string as a new MenuCommand has it,
// while an empty text is still assigned. The bounds are copied unchanged, -1 included.
MenuCommand Record(const EntryRules& rules)
{
    MenuCommand record;
    if (rules.scope)
        record.scope = SharedBstr(rules.scope);
    if (rules.mask)
        record.mask = SharedBstr(rules.mask);
    record.minCount = rules.minCount;
    record.maxCount = rules.maxCount;
    return record;
}

SelectionList Selection(const std::vector<std::wstring>& paths)
{
    // Keeps the order of the paths, and no paths give an empty selection. Nothing is looked up on
    // disk here, so the names need not exist.
    SelectionList selection;
    for (const std::wstring& path : paths)
        selection.push_back({path});
    return selection;
}
