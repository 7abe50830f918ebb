// lvmenu show --explain: the reason given for every entry agrees with the menu the
// DLL really builds for the same selection.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lvmenu/LvmenuRun.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "support/CaseBuilder.h"
#include "support/Sandbox.h"
#include "support/Server.h"

namespace
{
// Six numbered entries, each with its own rule for when it applies. The comment element takes no
// number, so Pair is entry 4 and Anything entry 6. An entry added or moved here changes those
// numbers, and with them kMenuTexts and the expected lines in the cases.
const std::string kEntries = MenuFile(
    "<menuItem><name>Photos</name><target>p</target><mask>*.jpg</mask><scope min='1' max='3'>Files</scope>"
    "</menuItem>\n"
    "<separator><scope>Files</scope></separator>\n"
    "<menuItem><name>Folders</name><target>f</target><scope max='1'>Directories</scope></menuItem>\n"
    "<comment>not an entry</comment>\n"
    "<menuItem><name>Pair</name><target>x</target><scope min='2' max='2'/></menuItem>\n"
    "<menuItem><name>Never</name><target>n</target><scope max='-5'/></menuItem>\n"
    "<menuItem><name>Anything</name><target>y</target></menuItem>\n");
// How each entry shows in the popup, by entry number from 1.
const std::vector<std::wstring> kMenuTexts = {L"Photos", L"-", L"Folders", L"Pair", L"Never", L"Anything"};

// How the handler is given the selection: the shell's data object holds items of one
// folder only; a selection from several folders comes as a hand-made drop list.
enum class SelectionKind
{
    Shell,
    DropList,
};

// One selection and what lvmenu must say of it. The setters hand back the case itself, so a row of
// the table is written as a single chain.
struct ExplainCase : CaseBuilder<ExplainCase>
{
    const char* what = "";
    std::vector<std::wstring> names;  // in the sandbox's folder
    SelectionKind kind = SelectionKind::Shell;
    // Goes to lvmenu as --first-id and to QueryMenu as the first id, so both reckon with the same
    // range up to 32767. From 32763 five ids are left: the three closing items take three, and the
    // remaining two go to Photos and the separator, so that Pair, next in turn, finds none.
    UINT firstId = 1;
    // A line for each of the six entries, shown or left out, starting with the entry's number,
    // which ShownTexts reads back. The whole list is compared, so order and wording count.
    std::vector<std::wstring> explanations;  // after "  entry "

    ExplainCase& AsDropList() { return Set(&ExplainCase::kind, SelectionKind::DropList); }
    ExplainCase& FirstId(UINT id) { return Set(&ExplainCase::firstId, id); }
    ExplainCase& Explains(std::vector<std::wstring> lines) { return Set(&ExplainCase::explanations, std::move(lines)); }
};

// Those items in the shell's data object, the menu's ids from 1.
ExplainCase Selecting(const char* what, std::vector<std::wstring> names)
{
    return ExplainCase{}.Set(&ExplainCase::what, what).Set(&ExplainCase::names, std::move(names));
}

// The texts of the definition entries in a popup: everything before the separator,
// "Menu Editor..." and "About...".
std::vector<std::wstring> DefinitionTexts(const RightClick& click)
{
    std::vector<std::wstring> texts;
    // Adds 3 to the index instead of taking 3 from the size, which is unsigned and would wrap
    // round for a popup of fewer than three items; such a popup gives an empty list. Of seven
    // items the first four are taken.
    for (size_t i = 0; i + 3 < click.popupItems.size(); ++i)
        texts.push_back(click.popupItems[i].IsSeparator() ? L"-" : click.popupItems[i].text);
    return texts;
}

// The entries that lvmenu says are shown, as the popup would show them, in order.
std::vector<std::wstring> ShownTexts(const std::vector<std::wstring>& explanations)
{
    std::vector<std::wstring> texts;
    for (const std::wstring& line : explanations)
    {
        // The offset looked for is the number of texts found so far, so shown entries must be
        // numbered 0, 1, 2 without a gap; one with another offset is not added, and the comparison
        // with the popup then fails. For "four photos", entry 2 at offset 0 and entry 6 at offset
        // 1 give "-" and "Anything". std::stoul reads the number up to the comma, and at() throws
        // for a number outside 1 to 6.
        if (line.find(L": shown at offset " + std::to_wstring(texts.size())) != std::wstring::npos)
            texts.push_back(kMenuTexts.at(std::stoul(line) - 1));
    }
    return texts;
}

// Each case is checked twice: lvmenu's lines against the expected ones, then the entries those
// lines call shown against the popup the handler builds. The second check takes lvmenu's own
// output, not the expected lines, so it still tells something when the first one fails.
TEST(LvmenuExplain, ReasonsAgreeWithTheMenuTheHandlerBuilds)
{
    Sandbox sandbox;
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(), kEntries);
    // E.JPG is there for the mask, which heeds case; Sub\e.jpg lies in a second folder, for the
    // selection that needs a drop list.
    for (const wchar_t* name : {L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg", L"E.JPG", L"Sub\\e.jpg"})
        sandbox.Folder().AddFile(name);
    sandbox.Folder().AddFolder(L"Docs");
    sandbox.Folder().AddFolder(L"Projects");

    // Never is left out in every case; only the count between these two pieces changes, with
    // "item" for 1 and "items" for more.
    const std::wstring kNever = L"5, menuItem \"Never\": left out: ";
    const std::wstring kNegative = L", max -5 (a negative max admits no selection)";
    // Where several conditions fail, the scope is named before the count: two files are also over
    // the max 1 of Folders, yet the reason given is its scope. Anything has no conditions, so
    // while ids last its offset equals the number of entries shown before it: 3 for "two photos",
    // 1 for "two folders".
    const ExplainCase cases[] = {
        Selecting("two photos", {L"a.jpg", L"b.jpg"})
            .Explains({L"1, menuItem \"Photos\": shown at offset 0", L"2, separator: shown at offset 1",
                       L"3, menuItem \"Folders\": left out: scope Directories, but 2 files are selected",
                       L"4, menuItem \"Pair\": shown at offset 2", kNever + L"2 items counted" + kNegative,
                       L"6, menuItem \"Anything\": shown at offset 3"}),
        Selecting("upper-case extension", {L"E.JPG"})
            .Explains({L"1, menuItem \"Photos\": left out: mask *.jpg does not match E.JPG (case counts)",
                       L"2, separator: shown at offset 0",
                       L"3, menuItem \"Folders\": left out: scope Directories, but 1 file is selected",
                       L"4, menuItem \"Pair\": left out: 1 item counted, min 2", kNever + L"1 item counted" + kNegative,
                       L"6, menuItem \"Anything\": shown at offset 1"}),
        Selecting("the second item fails the mask", {L"a.jpg", L"E.JPG"})
            .Explains({L"1, menuItem \"Photos\": left out: mask *.jpg does not match E.JPG (case counts); it is item 2 "
                       L"of 2, and every item must match",
                       L"2, separator: shown at offset 0",
                       L"3, menuItem \"Folders\": left out: scope Directories, but 2 files are selected",
                       L"4, menuItem \"Pair\": shown at offset 1", kNever + L"2 items counted" + kNegative,
                       L"6, menuItem \"Anything\": shown at offset 2"}),
        Selecting("two folders", {L"Docs", L"Projects"})
            .Explains({L"1, menuItem \"Photos\": left out: scope Files, but 2 directories are selected",
                       L"2, separator: left out: scope Files, but 2 directories are selected",
                       L"3, menuItem \"Folders\": left out: 2 directories counted, max 1",
                       L"4, menuItem \"Pair\": shown at offset 0", kNever + L"2 items counted" + kNegative,
                       L"6, menuItem \"Anything\": shown at offset 1"}),
        Selecting("four photos", {L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg"})
            .Explains({L"1, menuItem \"Photos\": left out: 4 files counted, max 3", L"2, separator: shown at offset 0",
                       L"3, menuItem \"Folders\": left out: scope Directories, but 4 files are selected",
                       L"4, menuItem \"Pair\": left out: 4 items counted, max 2",
                       kNever + L"4 items counted" + kNegative, L"6, menuItem \"Anything\": shown at offset 1"}),
        Selecting("photos of two folders", {L"a.jpg", L"Sub\\e.jpg"})
            .AsDropList()
            .Explains({L"1, menuItem \"Photos\": shown at offset 0", L"2, separator: shown at offset 1",
                       L"3, menuItem \"Folders\": left out: scope Directories, but 2 files are selected",
                       L"4, menuItem \"Pair\": shown at offset 2", kNever + L"2 items counted" + kNegative,
                       L"6, menuItem \"Anything\": shown at offset 3"}),
        Selecting("ids for two entries only", {L"a.jpg", L"b.jpg"})
            .FirstId(32763)
            .Explains({L"1, menuItem \"Photos\": shown at offset 0", L"2, separator: shown at offset 1",
                       L"3, menuItem \"Folders\": left out: scope Directories, but 2 files are selected",
                       L"4, menuItem \"Pair\": left out: it applies, but no command id was left (ids 32763 to 32767 "
                       L"leave room for 2 definition entries)",
                       kNever + L"2 items counted" + kNegative,
                       L"6, menuItem \"Anything\": left out: it applies, but no command id was left (ids 32763 to "
                       L"32767 leave room for 2 definition entries)"}),
    };
    for (const ExplainCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> paths;
        // One list of full paths serves both lvmenu and the data object. Its order matters, since
        // a reason can name an item by position, as in "item 2 of 2".
        for (const std::wstring& name : c.names)
            paths.push_back(sandbox.Folder() / name);
        // "show" has to come first, because WithDll inserts the DLL's arguments right behind the
        // first one.
        std::vector<std::wstring> arguments = {L"show", L"--explain", L"--first-id", std::to_wstring(c.firstId)};
        arguments.insert(arguments.end(), paths.begin(), paths.end());

        const ProgramRun run = Lvmenu(WithDll(arguments));
        EXPECT_EQ(0u, run.exitCode) << run.output;
        const std::vector<std::wstring> explanations = LinesAfter(run.output, L"  entry ");
        EXPECT_EQ(c.explanations, explanations) << run.output;

        // The same selection, the same DLL, the shell's own numbering.
        const ComPtr<IDataObject> selection =
            c.kind == SelectionKind::Shell ? ShellSelection(paths) : DropListSelection(paths);
        const ComPtr<IContextMenu> handler = NewHandler(selection.Get());
        // Ends the whole test, later cases included, because QueryMenu needs a handler to ask.
        ASSERT_TRUE(handler);
        // 0x7FFF is 32767, the upper id that lvmenu names in the case with too few ids.
        const RightClick click = QueryMenu(handler.Get(), {1, c.firstId, 0x7FFF, CMF_NORMAL});
        EXPECT_EQ(DefinitionTexts(click), ShownTexts(explanations)) << run.output;
    }
}

// An entry's line of the explanation, and the notes below it.
struct NotesCase : CaseBuilder<NotesCase>
{
    std::wstring entry;
    // Empty means that no note may follow the entry, which is checked as strictly as the notes
    // themselves.
    std::vector<std::wstring> notes;

    NotesCase& Notes(std::vector<std::wstring> lines) { return Set(&NotesCase::notes, std::move(lines)); }
};

NotesCase Entry(std::wstring line)
{
    return NotesCase{}.Set(&NotesCase::entry, std::move(line));
}

// Below an entry, each value the handler read otherwise than written: what makes an
// entry show where its author did not mean it to, or hide where they did.
TEST(LvmenuExplain, NamesTheValuesTheHandlerReadsOtherwise)
{
    Sandbox sandbox;
    // Four ways of reading a value. "Folders" and "files" are not scope names, the latter for its
    // case alone, and count as All. "0x10" gives 0, the digits before the x, so even one file is
    // over the max. "two" has no digits and sets no bound. " +3" is read as 3 in spite of the
    // blank and the sign, so Plain gets no note.
    Sandbox::WriteDefinition(
        sandbox.RoamingDefinition(),
        MenuFile("<menuItem><name>Folders</name><target>f</target><scope>Folders</scope></menuItem>\n"
                 "<menuItem><name>Sixteen</name><target>s</target><scope max='0x10'/></menuItem>\n"
                 "<menuItem><name>Plain</name><target>p</target><scope min='1' max=' +3'>Files</scope></menuItem>\n"
                 "<separator><scope min='two'>files</scope></separator>\n"));
    // A single file, so each count is 1: enough for the min of Plain, too many for the max 0 of
    // Sixteen.
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");

    const ProgramRun run = Lvmenu(WithDll({L"show", L"--explain", file}));
    EXPECT_EQ(0u, run.exitCode) << run.output;
    const NotesCase cases[] = {
        Entry(L"  entry 1, menuItem \"Folders\": shown at offset 0").Notes({L"    scope \"Folders\" is read as All"}),
        Entry(L"  entry 2, menuItem \"Sixteen\": left out: 1 item counted, max 0")
            .Notes({L"    max \"0x10\" is read as 0"}),
        Entry(L"  entry 3, menuItem \"Plain\": shown at offset 1"),
        Entry(L"  entry 4, separator: shown at offset 2")
            .Notes({L"    scope \"files\" is read as All", L"    min \"two\" is read as no lower bound"}),
    };
    for (const auto& c : cases)
    {
        // Narrows character by character, which loses nothing as long as the entry lines are plain
        // ASCII.
        SCOPED_TRACE(std::string(c.entry.begin(), c.entry.end()));
        std::vector<std::wstring> expected = {c.entry};
        expected.insert(expected.end(), c.notes.begin(), c.notes.end());
        // Asks for one line more than expected, so that a surplus note is caught instead of being
        // cut off. For entry 3, without notes, that is two lines, the second being entry 4's; the
        // last entry may have nothing after it.
        std::vector<std::wstring> block = Block(run.output, c.entry, expected.size() + 1);
        ASSERT_FALSE(block.empty()) << run.output;
        // The line after the notes is the next entry's, or the end.
        if (block.size() > expected.size())
        {
            // Position 0 means that the line starts with the prefix; a note, indented by four
            // blanks, would not.
            EXPECT_EQ(0u, block.back().find(L"  entry ")) << run.output;
            block.pop_back();
        }
        EXPECT_EQ(expected, block) << run.output;
    }
}
}
