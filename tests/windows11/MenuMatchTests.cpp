// The Windows 11 menu and the classic popup, built by the one DLL for the same
// definition file and selection: entry for entry the same titles, separators, help
// lines and order.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/DefinitionFixture.h"
#include "shellhost/DataObjects.h"
#include "shellhost/ExplorerCommandHost.h"
#include "shellhost/ShellItems.h"
#include "support/CaseBuilder.h"
#include "support/Server.h"
#include "win/FileBytes.h"
#include "win/ThisModule.h"

namespace
{
// One line of a menu: its text ("-" for a separator) and, in brackets, its help line.
std::wstring Line(const std::wstring& text, const std::optional<std::wstring>& help)
{
    // A help line that is present but empty still gets its brackets, so it differs from none at
    // all: "Empty help []" against "Empty help".
    return help ? text + L" [" + *help + L"]" : text;
}

// The classic popup as the shell shows it, with the help line of every offset.
std::vector<std::wstring> ClassicLines(const std::vector<std::wstring>& paths)
{
    const ComPtr<IContextMenu> handler = NewHandler(ShellSelection(paths).Get());
    // The caller asserts that the list is not empty, so a handler that could not be made fails the
    // test there.
    if (!handler)
        return {};
    const RightClick click = QueryMenu(handler.Get());
    std::vector<std::wstring> lines;
    for (const MenuEntry& item : click.popupItems)
    {
        // The help is asked for by the entry's position, separators included, and the call must
        // succeed even where no text is written.
        const HelpLine help = ReadHelpLine(handler.Get(), item.position);
        EXPECT_EQ(S_OK, help.result);
        // Whether a help line exists is taken from the written flag, not from the text being
        // empty. A separator with help would read "- [...]" and so show up as a difference.
        lines.push_back(Line(item.IsSeparator() ? L"-" : item.text,
                             help.written ? std::optional<std::wstring>(help.text) : std::nullopt));
    }
    return lines;
}

// Puts the Windows 11 entries into the same notation as ClassicLines, so that the two lists can be
// compared directly. The checks inside do not stop the loop: a faulty entry is reported and still
// gets its line.
std::vector<std::wstring> ModernLines(const ModernRightClick& click)
{
    std::vector<std::wstring> lines;
    for (const SubCommandView& view : click.subCommands)
    {
        if (view.IsSeparator())
        {
            EXPECT_EQ(E_NOTIMPL, view.title.result) << "a separator has no title";
            EXPECT_EQ(E_NOTIMPL, view.toolTip.result) << "a separator has no tool tip";
        }
        EXPECT_EQ(S_OK, view.flagsResult);
        EXPECT_EQ(S_OK, view.stateResult);
        EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), view.state);
        // A tool tip counts only if its call gave S_OK. The E_NOTIMPL required of separators above
        // therefore leaves them as a plain "-".
        lines.push_back(Line(view.IsSeparator() ? L"-" : view.title.text,
                             view.toolTip.result == S_OK ? std::optional<std::wstring>(view.toolTip.text)
                                                         : std::nullopt));
    }
    return lines;
}

// No expected lines are written down for these edge cases; the two menus only have to agree. The
// scope with min='2' is why the cases select one item and then two.
const std::string kOddEntries = MenuFile("  <menuItem><name>With help</name><target>t</target>"
                                         "<help>Does &amp; tells</help></menuItem>\n"
                                         "  <menuItem/>\n"
                                         "  <separator><name>ignored</name><help>ignored</help></separator>\n"
                                         "  <separator/>\n"
                                         "  <menuItem><name>Empty help</name><help></help></menuItem>\n"
                                         "  <menuItem><name>Only for two</name><scope min='2'/></menuItem>\n");

class ClassicAndModernMenus : public DefinitionTest
{
};

TEST_F(ClassicAndModernMenus, HoldTheSameItemsForEveryDefinitionAndSelection)
{
    const std::string sample = ReadFileBytes(LV_SAMPLE_DEFINITION);
    ASSERT_FALSE(sample.empty()) << "the sample definition file is missing";
    // The menu element is never closed, so an XML parser must reject this text.
    const std::string kIllFormed = "<?xml version='1.0'?>\n<menu>\n  <menuItem><name>Broken</name>\n";
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& With(DefinitionCopies value) { return Set(&Case::copies, std::move(value)); }
        Case& Selection(std::vector<std::wstring> names) { return Set(&Case::selection, std::move(names)); }

        const char* description;
        DefinitionCopies copies;
        std::vector<std::wstring> selection;
    };
    // Each case must leave at least one line in the classic popup, because the loop asserts it.
    // That is why the case without a definition file sets the product key.
    const Case cases[] = {
        Case("worked example, two photos")
            .With(RoamingCopy(kWorkedExample))
            .Selection({L"Pictures\\a.jpg", L"Pictures\\b.jpg"}),
        Case("worked example, extension in capitals").With(RoamingCopy(kWorkedExample)).Selection({L"Pictures\\C.JPG"}),
        Case("worked example, a folder").With(RoamingCopy(kWorkedExample)).Selection({L"Projects\\"}),
        Case("sample, photos").With(RoamingCopy(sample)).Selection({L"a.jpg", L"b.jpg"}),
        Case("sample, a document").With(RoamingCopy(sample)).Selection({L"report.docx"}),
        Case("sample, a text file").With(RoamingCopy(sample)).Selection({L"notes.txt"}),
        Case("sample, a folder").With(RoamingCopy(sample)).Selection({L"Projects\\"}),
        Case("sample, two folders").With(RoamingCopy(sample)).Selection({L"Projects\\", L"Docs\\"}),
        Case("help lines, empty names, separators in a row").With(RoamingCopy(kOddEntries)).Selection({L"a.txt"}),
        Case("the same, two items").With(RoamingCopy(kOddEntries)).Selection({L"a.txt", L"Docs\\"}),
        Case("ill-formed roaming copy, the local one")
            .With(DefinitionCopies().Roaming(kIllFormed).Local(kWorkedExample))
            .Selection({L"Projects\\"}),
        Case("no definition file, the product key: fixed entries only")
            .With(DefinitionCopies().ProductKey())
            .Selection({L"a.txt"}),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        // The sandbox is made afresh on each pass, before the copies are written and the paths
        // selected, so that each case starts from its own definitions.
        Sandbox world;
        c.copies.WriteInto(world);
        const std::vector<std::wstring> paths = Select(c.selection);

        const std::vector<std::wstring> classic = ClassicLines(paths);
        // Two empty lists would compare equal and prove nothing. The assertion ends the whole
        // test, so later cases do not run.
        ASSERT_FALSE(classic.empty());
        const ModernRightClick modern = RightClickModern(NewExplorerCommand().Get(), ShellItemSelection(paths).Get());
        EXPECT_EQ(S_OK, modern.stateResult);
        EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), modern.state);
        EXPECT_EQ(S_OK, modern.enumerationResult);
        // S_FALSE is how a COM enumerator reports that it has run out, so the listing ended there
        // and not on an error.
        EXPECT_EQ(S_FALSE, modern.endResult);
        // Comparing whole vectors checks the number of entries, their order, titles and help lines
        // at once.
        EXPECT_EQ(classic, ModernLines(modern));
    }
}

TEST_F(ClassicAndModernMenus, RootIsTheLorvaneEntryWithTheBitmapsPictureAsItsIcon)
{
    WriteRoaming(kWorkedExample);
    const ComPtr<IShellItemArray> items = ShellItemSelection({File(L"a.jpg")});
    // The selection reaches the command without a data object, which Wine's item
    // arrays do not give.
    ComPtr<IDataObject> data;
    EXPECT_EQ(E_NOTIMPL, items->BindToHandler(nullptr, BHID_DataObject, IID_IDataObject, data.PutVoid()));

    const ModernRightClick click = RightClickModern(NewExplorerCommand().Get(), items.Get());
    std::wstring server;
    ASSERT_EQ(S_OK, ModulePath(Server().Handle(), server));
    EXPECT_EQ(S_OK, click.flagsResult);
    // Equality, not a bit test: any further flag on the root entry fails here.
    EXPECT_EQ(static_cast<EXPCMDFLAGS>(ECF_HASSUBCOMMANDS), click.flags);
    EXPECT_EQ(S_OK, click.title.result);
    EXPECT_EQ(L"Lorvane", click.title.text);
    EXPECT_EQ(S_OK, click.icon.result);
    // In an icon location a negative number after the comma is a resource identifier, not an
    // index. The path is that of the loaded DLL, so the test holds wherever it was built.
    EXPECT_EQ(server + L",-203", click.icon.text);

    // The icon the shell would draw: both sizes of the picture from that resource.
    for (const int size : {16, 32})
    {
        SCOPED_TRACE(size);
        HICON icon = nullptr;
        // The return value is the number of icons extracted, and one was asked for. The assertion
        // keeps a null icon from the calls below.
        ASSERT_EQ(1u, ::PrivateExtractIconsW(server.c_str(), -203, size, size, &icon, nullptr, 1, 0));
        ICONINFO info = {};
        // GetIconInfo creates new colour and mask bitmaps that the caller owns, so both are
        // deleted below besides the icon itself.
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP colour = {};
        // GetObjectW returns zero on failure; the zeroed structure then fails the size checks too.
        EXPECT_NE(0, ::GetObjectW(info.hbmColor, sizeof(colour), &colour));
        EXPECT_EQ(size, colour.bmWidth);
        EXPECT_EQ(size, colour.bmHeight);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);
    }
}
}
