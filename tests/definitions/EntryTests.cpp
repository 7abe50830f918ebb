// Which children of the definition file become entries, how their values are read,
// when they apply to the selection, and the ids and positions they take.
#include <windows.h>

#include <utility>

#include <gtest/gtest.h>

#include "support/DefinitionFixture.h"
#include "definitions/EntryApplies.h"
#include "definitions/EntryRuleCases.h"
#include "shellhost/TempFolder.h"
#include "win/FileBytes.h"
#include "win/Text.h"

namespace
{
// Each test writes a definition, clicks on a selection and compares the popup's shape with the
// expected entries. Because ClickWith starts afresh each time, the rows of a table do not depend
// on each other or on their order.
class DefinitionEntries : public DefinitionTest
{
protected:
    // The popup for this definition file and selection, read in a world of its own.
    RightClick ClickWith(const std::string& definition, const std::vector<std::wstring>& names,
                         QueryOptions options = {}) const
    {
        // The sandbox must outlive the click. The return expression is evaluated before this local
        // is destroyed, so the definition is still in place while the menu is built.
        Sandbox world;
        Sandbox::WriteDefinition(world.RoamingDefinition(), definition);
        return Click(Select(names), options);
    }
};

// The rules of an entry as written in the file, and whether it applies to the selection.
struct WrittenRulesCase
{
    // The rules are kept as raw XML here, unlike in EntryRuleCase, because these rows are about
    // spellings that an integer field could not hold, such as min='1.5'.
    const char* description;
    std::string rules;
    std::vector<std::wstring> selection;
    bool applies;
};

WrittenRulesCase AppliesTo(const char* description, std::string rules, std::vector<std::wstring> selection)
{
    return {description, std::move(rules), std::move(selection), true};
}

WrittenRulesCase LeftOutFor(const char* description, std::string rules, std::vector<std::wstring> selection)
{
    return {description, std::move(rules), std::move(selection), false};
}

// An entry with a mask and a scope: a menu item, or with no name a separator.
struct MaskedEntry
{
    // Null, not empty, marks a separator. An empty name would still stand for a menu item.
    const char* name;
    EntryRules rules;
};

MaskedEntry ItemWith(const char* name, EntryRules rules)
{
    return {name, rules};
}

// Passes a null name, which the test reads twice: once to write a separator element and once to
// expect a "-" in the popup.
MaskedEntry SeparatorWith(EntryRules rules)
{
    return {nullptr, rules};
}

TEST_F(DefinitionEntries, WorkedExampleForItsThreeSelections)
{
    struct Case
    {
        const char* description;
        std::vector<std::wstring> selection;
        std::vector<std::wstring> expected;
    };
    // The second row is the first with the extension in capitals: the photo item goes, but the
    // separator stays, so each entry is judged by its own rules. The folder row loses both and
    // gains the archive item.
    const Case cases[] = {
        {"two photos", {L"Pictures\\a.jpg", L"Pictures\\b.jpg"}, PopupWith({L"Resize photos", L"-"})},
        {"a photo whose extension is in capitals", {L"Pictures\\C.JPG"}, PopupWith({L"-"})},
        {"a folder", {L"Projects\\"}, PopupWith({L"Archive folder"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        RightClick click = ClickWith(kWorkedExample, c.selection);
        EXPECT_EQ(c.expected, Shape(click));
        ExpectNumbering(click, 100);
    }
}

TEST_F(DefinitionEntries, BundledSampleGivesEachSelectionItsEntries)
{
    const std::string sample = ReadFileBytes(LV_SAMPLE_DEFINITION);
    // Stops the test at once when the file is missing or empty. Otherwise each row below would
    // fail on its popup and hide the real cause.
    ASSERT_FALSE(sample.empty()) << "the sample definition file is missing";
    struct Case
    {
        const char* description;
        std::vector<std::wstring> selection;
        std::vector<std::wstring> expected;
    };
    // "Copy paths" appears in each row, so a row fails if an unrestricted entry is lost as well as
    // if a restricted one slips in. Going from one folder to two removes "Archive folder", and
    // mixing a photo, a text file and a folder removes all the specialised entries along with the
    // separator.
    const Case cases[] = {
        {"photos", {L"a.jpg", L"b.jpg"}, PopupWith({L"Resize photos", L"-", L"Copy paths"})},
        {"a document", {L"report.docx"}, PopupWith({L"Convert to PDF", L"-", L"Copy paths"})},
        {"a text file", {L"notes.txt"}, PopupWith({L"Count lines", L"-", L"Copy paths"})},
        {"a folder", {L"Projects\\"}, PopupWith({L"Archive folder", L"Copy paths"})},
        {"two folders", {L"Projects\\", L"Docs\\"}, PopupWith({L"Copy paths"})},
        {"a photo, a text file and a folder", {L"a.jpg", L"notes.txt", L"Projects\\"}, PopupWith({L"Copy paths"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        RightClick click = ClickWith(sample, c.selection);
        EXPECT_EQ(c.expected, Shape(click));
        ExpectNumbering(click, 100);
    }
}

TEST_F(DefinitionEntries, OnlyTheRootsOwnMenuItemAndSeparatorChildrenAreEntries)
{
    // The XML declaration must be the very first thing in a document, so the raw string starts
    // with it right after the opening parenthesis. A line break before it would make the whole
    // file malformed. Between First and Last stand near misses: other letter case, a prefix,
    // longer and shorter names, a comment, a processing instruction, character data and nesting.
    const std::string definition = R"(<?xml version='1.0'?>
<menu>
  <menuItem><name>First</name></menuItem>
  <!-- <menuItem><name>Commented out</name></menuItem> -->
  <separator/>
  <MenuItem><name>Wrong case</name></MenuItem>
  <Separator/>
  <group><menuItem><name>Nested in another element</name></menuItem><separator/></group>
  <x:menuItem xmlns:x='urn:example'><name>Prefixed</name></x:menuItem>
  <menuItems><name>Longer name</name></menuItems>
  <menuIte><name>Shorter name</name></menuIte>
  <?menuItem not an entry?>
  <![CDATA[<menuItem><name>Character data</name></menuItem>]]>
  loose text
  <menuItem><name>Last</name><menuItem><name>Nested in an entry</name></menuItem></menuItem>
</menu>
)";
    RightClick click = ClickWith(definition, {L"a.txt"});
    // The nested menuItem neither becomes a fourth entry nor changes the name of the one around
    // it, since "Last" comes first inside that entry.
    EXPECT_EQ(PopupWith({L"First", L"-", L"Last"}), Shape(click));
    ExpectNumbering(click, 100);
}

// Two of the root names are themselves entry names. The root must still be treated as the
// container and not become an entry.
TEST_F(DefinitionEntries, RootNameDoesNotMatter)
{
    const std::string entries = "<menuItem><name>A</name></menuItem><separator/><menuItem><name>B</name></menuItem>";
    // The list holds plain character pointers. Copying each into a std::string is what lets the
    // concatenation below work.
    for (const std::string root : {"menu", "definitions", "menuItem", "separator"})
    {
        SCOPED_TRACE(root);
        const std::string definition = "<?xml version='1.0'?><" + root + ">" + entries + "</" + root + ">";
        EXPECT_EQ(PopupWith({L"A", L"-", L"B"}), Shape(ClickWith(definition, {L"a.txt"})));
    }
    // A namespaced root keeps its children's unprefixed names.
    EXPECT_EQ(PopupWith({L"A", L"-", L"B"}),
              Shape(ClickWith("<x:menu xmlns:x='urn:example'>" + entries + "</x:menu>", {L"a.txt"})));
}

// The lookup goes in document order through all descendants, not just the direct children. That is
// why a deeper name wins when it comes earlier, and why an entry without a name of its own takes
// one from an entry nested in it.
TEST_F(DefinitionEntries, ValueIsTheTextOfTheFirstElementOfItsNameAtAnyDepth)
{
    struct Case
    {
        const char* description;
        std::string entry;
        std::wstring expected;
    };
    const Case cases[] = {
        {"deeper but earlier wins", "<menuItem><group><name>Deeper first</name></group><name>Second</name></menuItem>",
         L"Deeper first"},
        {"nested entry lends its name", "<menuItem><menuItem><name>Inner</name></menuItem></menuItem>", L"Inner"},
        {"text of nested elements", "<menuItem><name>Re<b>size</b> photos</name></menuItem>", L"Resize photos"},
        {"references resolved", "<menuItem><name>Fish &amp; Chips &#x263A;</name></menuItem>",
         L"Fish & Chips \x263A"},
        {"entry attributes are not read", "<menuItem name='Attribute'><name>Element</name></menuItem>", L"Element"},
        {"empty name element", "<menuItem><name/><target>t</target></menuItem>", L""},
        {"no child elements at all", "<menuItem/>", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        RightClick click = ClickWith(MenuFile(c.entry), {L"a.txt"});
        EXPECT_EQ(PopupWith({c.expected}), Shape(click));
        // One entry is followed by a separator and two fixed entries, which makes four. The
        // assertion must come before the indexing below, which would otherwise read past the end
        // of a shorter list.
        ASSERT_EQ(4u, click.popupItems.size());
        // An empty name still gives an ordinary item that takes the first id, 100. It is neither
        // dropped nor turned into a separator.
        EXPECT_FALSE(click.popupItems[0].IsSeparator());
        EXPECT_EQ(100u, click.popupItems[0].id);
    }
}

TEST_F(DefinitionEntries, ScopeCountsAndMaskDecideWhetherAnEntryApplies)
{
    // Both branches name the vector type because a conditional expression cannot choose between
    // two bare brace lists.
    const auto expected = [](bool applies) {
        return PopupWith(applies ? std::vector<std::wstring>{L"Hit"} : std::vector<std::wstring>{});
    };
    // The rules EntryApplies is tested with alone, here through the built DLL.
    for (const EntryRuleCase& c : EntryRuleCases())
    {
        // Rows marked as record-only cannot be reproduced with a file and a click, so running them
        // here would give false failures.
        if (!c.throughDll)
            continue;
        SCOPED_TRACE(c.what);
        // RuleElements turns the row into XML, so this also checks that the reader arrives at the
        // same values. A row with no rules writes neither a scope nor a mask element, and the
        // reader's defaults have to stand in for both.
        EXPECT_EQ(expected(c.applies), Shape(ClickWith(MenuFile(MenuItem("Hit", RuleElements(c))), c.names)));
    }

    // How the file's text gives those values.
    const WrittenRulesCase cases[] = {
        AppliesTo("min a word is no bound", "<scope min='many'>Files</scope>", {L"a.jpg"}),
        AppliesTo("min a sign alone is no bound", "<scope min='+'>Files</scope>", {L"a.jpg"}),
        LeftOutFor("min after spaces, then a word", "<scope min='  2 items'>Files</scope>", {L"a.jpg"}),
        AppliesTo("min 1.5 reads 1", "<scope min='1.5'>Files</scope>", {L"a.jpg"}),
        AppliesTo("min 0x10 reads 0", "<scope min='0x10'>Files</scope>", {L"a.jpg"}),
        LeftOutFor("min +2, one file", "<scope min='+2'>Files</scope>", {L"a.jpg"}),
        LeftOutFor("thirty-digit min", "<scope min='123456789012345678901234567890'/>", {L"a.jpg"}),
        AppliesTo("thirty-digit max", "<scope max='123456789012345678901234567890'/>", {L"a.jpg"}),
        AppliesTo("thirty-digit negative min", "<scope min='-123456789012345678901234567890'/>", {L"a.jpg"}),
        AppliesTo("min on another element is ignored", "<help min='5'>h</help>", {L"a.jpg"}),
        AppliesTo("only the first scope counts, file", "<scope>Files</scope><scope>Directories</scope>",
                  {L"a.jpg"}),
        LeftOutFor("only the first scope counts, folder", "<scope>Files</scope><scope>Directories</scope>",
                   {L"Docs\\"}),
        LeftOutFor("scope found at any depth", "<group><scope>Directories</scope></group>", {L"a.jpg"}),
    };
    for (const WrittenRulesCase& c : cases)
    {
        SCOPED_TRACE(c.description);
        RightClick click = ClickWith(MenuFile(MenuItem("Hit", c.rules)), c.selection);
        EXPECT_EQ(expected(c.applies), Shape(click));
    }
}

// One right-click judges each distinct mask once; every entry must still get the
// verdict it gets judged alone, letter case keeping masks apart.
TEST_F(DefinitionEntries, EntriesSharingAMaskGetTheVerdictsTheyGetJudgedAlone)
{
    // Equal masks are kept apart in the list and paired with different scopes, on items and on
    // separators. A verdict stored for the whole entry instead of for its mask would show up, as
    // would one shared between *.jpg, *.JPG and *.Jpg. The names are all different, so a wrong
    // entry in the popup can be told by its name.
    const MaskedEntry entries[] = {
        ItemWith("jpg", Rules().Mask(L"*.jpg").Scope(L"All")),
        ItemWith("JPG", Rules().Mask(L"*.JPG").Scope(L"All")),
        ItemWith("jpg files", Rules().Mask(L"*.jpg").Scope(L"Files")),
        ItemWith("Jpg", Rules().Mask(L"*.Jpg").Scope(L"All")),
        SeparatorWith(Rules().Mask(L"*.JPG").Scope(L"All")),
        ItemWith("IMG", Rules().Mask(L"IMG_????.*").Scope(L"All")),
        ItemWith("jpg again", Rules().Mask(L"*.jpg").Scope(L"All")),
        ItemWith("img", Rules().Mask(L"img_????.*").Scope(L"All")),
        SeparatorWith(Rules().Mask(L"*.jpg").Scope(L"All")),
        ItemWith("JPG again", Rules().Mask(L"*.JPG").Scope(L"All")),
        ItemWith("any", Rules().Mask(L"*.*").Scope(L"All")),
        ItemWith("star", Rules().Mask(L"*").Scope(L"Directories")),
        ItemWith("IMG again", Rules().Mask(L"IMG_????.*").Scope(L"All")),
        ItemWith("jpg last", Rules().Mask(L"*.jpg").Scope(L"All")),
        ItemWith("Jpg last", Rules().Mask(L"*.Jpg").Scope(L"Files")),
    };
    std::string definition;
    for (const MaskedEntry& entry : entries)
    {
        // Both texts are converted without a null check, so each row must set a mask and a scope.
        // They are written unescaped, so a mask containing & or < would break the XML.
        const std::string rules =
            "<mask>" + ToUtf8(entry.rules.mask) + "</mask><scope>" + ToUtf8(entry.rules.scope) + "</scope>";
        definition += entry.name ? MenuItem(entry.name, rules) : "  <separator>" + rules + "</separator>\n";
    }

    // The shell names items as the file system spells them: no two names here differ
    // by case alone.
    const std::vector<std::vector<std::wstring>> selections = {
        {L"a.jpg"},          {L"a.jpg", L"b.jpg"},  {L"c.jpg", L"D.JPG"},   {L"IMG_0001.jpg", L"IMG_0002.jpg"},
        {L"img_0003.JPG"},   {L"x.Jpg"},            {L"a.jpg", L"Docs\\"},  {L"Docs\\", L"Pictures\\"},
    };
    for (const std::vector<std::wstring>& names : selections)
    {
        // Names the first item and the number of others, so a two-item selection reads as "1
        // more". It needs a selection with at least one name.
        SCOPED_TRACE(ToUtf8(names.front()) + " and " + std::to_string(names.size() - 1) + " more");
        const std::vector<std::wstring> paths = Select(names);
        SelectionList selection;
        SelectionCounts counts{0, 0, 0};
        for (const std::wstring& path : paths)
        {
            selection.push_back({path});
            // The conditional picks which counter to increment, not a value. The kind comes from
            // the disk and not from the trailing backslash, so the items must already exist when
            // this runs.
            ++(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY ? counts.directoryCount
                                                                              : counts.fileCount);
            ++counts.itemCount;
        }
        std::vector<std::wstring> expected;
        for (const MaskedEntry& entry : entries)
        {
            // This is the verdict for one entry on its own, with a fresh record and nothing
            // carried over from its neighbours. For c.jpg with D.JPG, each of the jpg masks fails
            // on at least one name and "star" wants folders, so only "any" is expected. For two
            // folders, "any" and "star" both remain.
            if (EntryApplies(counts, selection, Record(entry.rules)))
                expected.push_back(entry.name ? FromUtf8(entry.name) : L"-");
        }
        EXPECT_EQ(PopupWith(expected), Shape(ClickWith(MenuFile(definition), names)));
    }
}

TEST_F(DefinitionEntries, SeparatorsTakeIdsAndPositionsLikeItems)
{
    // The name and help inside the separator must have no effect on the popup: it is still
    // expected as "-".
    const std::string separator = "<separator><name>Not a text</name><help>h</help></separator>";
    const std::string definition = MenuFile(MenuItem("A") + separator + MenuItem("B"));
    // Several first ids show that the numbering follows the value passed in and is not tied to
    // 100.
    for (UINT first : {1u, 100u, 500u})
    {
        SCOPED_TRACE(first);
        RightClick click = ClickWith(definition, {L"a.txt"}, {1, first, 0x7FFF, CMF_NORMAL});
        EXPECT_EQ(PopupWith({L"A", L"-", L"B"}), Shape(click));
        ExpectNumbering(click, first);
        ASSERT_EQ(6u, click.popupItems.size());
        // With 100 as the first id, A has 100, the separator 101 and B 102. If separators took no
        // id, B would have 101.
        EXPECT_EQ(first + 2, click.popupItems[2].id);
        // Index 3 is the separator before the fixed entries, which also takes an id, so the first
        // fixed entry is at first + 4.
        EXPECT_EQ(first + 4, click.popupItems[4].id);
        // The ids reported as used are more than the six popup items, so this number cannot be
        // derived from the list's length.
        EXPECT_EQ(8u, click.IdsUsed());
    }
}

TEST_F(DefinitionEntries, EntriesLeftOutTakeNoIdAndSeparatorsAreNeverMerged)
{
    struct Case
    {
        const char* description;
        std::string entries;
        std::vector<std::wstring> selection;
        std::vector<std::wstring> expected;
    };
    const std::string folderOnly = "<scope>Directories</scope>";
    // In the second row the file selection removes both folder items, which leaves three
    // separators in a row and then C. All three must stay, even though the popup then starts with
    // one.
    const Case cases[] = {
        {"a left-out item between two that apply", MenuItem("A") + MenuItem("Folder", folderOnly) + MenuItem("C"),
         {L"a.txt"}, PopupWith({L"A", L"C"})},
        {"lone and doubled separators", MenuItem("Folder", folderOnly) + "<separator/>" +
                                            MenuItem("Folder", folderOnly) + "<separator/><separator/>" +
                                            MenuItem("C"),
         {L"a.txt"}, PopupWith({L"-", L"-", L"-", L"C"})},
        {"separator for files, a folder selected", "<separator><scope>Files</scope></separator>" + MenuItem("A"),
         {L"Docs\\"}, PopupWith({L"A"})},
        {"separator with a mask, no match", "<separator><mask>*.jpg</mask></separator>" + MenuItem("A"),
         {L"a.txt"}, PopupWith({L"A"})},
        {"separator with a mask, a match", "<separator><mask>*.jpg</mask></separator>" + MenuItem("A"),
         {L"a.jpg"}, PopupWith({L"-", L"A"})},
        {"only a separator applies", "<separator/>" + MenuItem("Folder", folderOnly), {L"a.txt"},
         PopupWith({L"-"})},
        {"nothing applies", MenuItem("Folder", folderOnly), {L"a.txt"}, PopupWith({})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        RightClick click = ClickWith(MenuFile(c.entries), c.selection);
        EXPECT_EQ(c.expected, Shape(click));
        // A left-out entry must leave no gap. In the first row A takes 100 and C takes 101,
        // although an entry stood between them in the file.
        ExpectNumbering(click, 100);
    }
}

TEST_F(DefinitionEntries, EntriesBeyondTheShellsIdRangeAreLeftOut)
{
    // 100..104 holds five ids: two for entries, three for the separator and the fixed entries.
    const std::string definition =
        MenuFile(MenuItem("A") + "<separator/>" + MenuItem("B") + MenuItem("C") + "<separator/>");
    // The third option is the last id that may be used, and it is inclusive: 104 - 100 + 1 = 5.
    RightClick click = ClickWith(definition, {L"a.txt"}, {1, 100, 104, CMF_NORMAL});
    // Entries are taken in file order until the room runs out. A and the separator get 100 and
    // 101, so B, C and the last separator are dropped although their rules would admit them.
    EXPECT_EQ(PopupWith({L"A", L"-"}), Shape(click));
    for (const MenuEntry& item : click.popupItems)
        EXPECT_LE(item.id, 104u);
    ASSERT_EQ(5u, click.popupItems.size());
    // The popup's own separator has 102, so the two fixed entries take the last ids, 103 and 104.
    // They keep their places because the entries give way to them.
    EXPECT_EQ(103u, click.popupItems[3].id);
    EXPECT_EQ(104u, click.popupItems[4].id);
    EXPECT_EQ(5u, click.IdsUsed());
}
}
