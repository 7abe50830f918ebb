// lvmenu pick: the item at the offset is run as the handler runs it, and what was
// started, or why nothing was, is printed instead of a box.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lvmenu/LvmenuRun.h"
#include "support/CaseBuilder.h"
#include "support/Sandbox.h"
#include "support/StandIn.h"

namespace
{
const std::string kMenu = MenuFile("<menuItem><name>Tool</name><target>C:\\Scripts\\tool</target>"
                                   "<arguments>-x</arguments></menuItem>\n"
                                   "<separator/>\n");

TEST(LvmenuPick, PrintsTheCommandLineTheApplicationReceivedAndTheFileList)
{
    Sandbox sandbox;
    const StandInApplication application(sandbox);
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(), kMenu);
    const std::vector<std::wstring> paths = {sandbox.Folder().AddFile(L"a.txt"), sandbox.Folder().AddFile(L"b.txt")};

    const ProgramRun run = Lvmenu(WithDll({L"pick", L"0", paths[0], paths[1]}));
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"Pick: offset 0 is \"Tool\" at popup position 0")) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  InstallLocation names the application " + application.Path())) << run.output;

    // The test waits for the one request it expects, and asserts the count because the lines below
    // index the first element.
    const std::vector<StandInRequest> requests = application.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    const std::wstring& line = requests[0].commandLine;
    // The list's value is known only from the run, so the expected text stops just after the
    // opening quote of /fileList and the received line is cut to that length before comparing.
    const std::wstring start = application.CommandLineFor(L"/runScript \"C:\\Scripts\\tool\" /scriptArguments \"-x\" "
                                                          L"/fileList \"");
    EXPECT_EQ(start, line.substr(0, start.size()));
    ASSERT_TRUE(requests[0].hasFileList);
    EXPECT_EQ(FileListBytes(paths.data(), paths.size()), requests[0].fileList);

    // What lvmenu prints is what the application received, list and all.
    EXPECT_TRUE(HasLine(run.output, L"Started: " + line)) << run.output;
    // The 11 is the length of the searched text: nine characters of /fileList, a space and the
    // opening quote. listStart is thus the first character of the value, which runs up to the next
    // quote.
    const size_t listStart = line.find(L"/fileList \"") + 11;
    const std::wstring list = line.substr(listStart, line.find(L'"', listStart) - listStart);
    EXPECT_EQ((std::vector<std::wstring>{L"  File list " + list + L", one line per item:", L"    " + paths[0],
                                         L"    " + paths[1]}),
              Block(run.output, L"  File list ", 3))
        << run.output;
}

TEST(LvmenuPick, TheMenuEditorsCommandLineIsPrinted)
{
    Sandbox sandbox;
    const StandInApplication application(sandbox);
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(), kMenu);
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");

    // Tool, the file's separator, the separator before the fixed entries, then the editor.
    const ProgramRun run = Lvmenu(WithDll({L"pick", L"3", file}));
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"Pick: offset 3 is \"Menu Editor...\" at popup position 3")) << run.output;
    const std::vector<StandInRequest> requests = application.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_TRUE(HasLine(run.output, L"Started: " + requests[0].commandLine)) << run.output;
    // Compared whole, where a script's line is compared only up to its file list: the editor gets
    // its utility name and nothing of the selected file.
    EXPECT_EQ(application.CommandLineFor(
                  L"/utility \"KestraneSoftware.Lorvane.Modules.MenuEditor.MenuEditorUtility\""),
              requests[0].commandLine);
}

// A start that fails is told on the console, where the handler would show a box that
// nobody at a console could close; the exit status says it failed.
TEST(LvmenuPick, AStartThatFailsPrintsTheReasonAndExitsWithOne)
{
    Sandbox sandbox;
    const StandInApplication application(sandbox);
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(), kMenu);
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");
    // The install location still names the application, so a path is found and it is the start
    // itself that fails.
    ASSERT_TRUE(::DeleteFileW(application.Path().c_str()));

    // Offset 0 is the script entry and 3 the Menu Editor, so both ways of starting the application
    // must report the failure alike.
    for (const wchar_t* offset : {L"0", L"3"})
    {
        SCOPED_TRACE(offset);
        const ProgramRun run = Lvmenu(WithDll({L"pick", offset, file}));
        EXPECT_EQ(1u, run.exitCode) << run.output;
        // Three lines are asked for and two must come back: the reason and the system's text, with
        // nothing more in the block.
        const std::vector<std::wstring> told = Block(run.output, L"Not started: ", 3);
        ASSERT_EQ(2u, told.size()) << run.output;
        EXPECT_EQ(L"Not started: Could not start " + application.Path(), told[0]);
        // The system's own words for a missing file, below.
        EXPECT_GT(told[1].size(), 2u);
        // The system's wording depends on its language, so only the two-space indent and some text
        // after it are required.
        EXPECT_EQ(L"  ", told[1].substr(0, 2));
    }

    // This comes after the loop because the loop needs the key. Without it no path can be worked
    // out, and the reason changes from a failed start to a missing installation directory.
    sandbox.RemoveProductKey();
    const ProgramRun run = Lvmenu(WithDll({L"pick", L"0", file}));
    EXPECT_EQ(1u, run.exitCode) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"Not started: Could not locate the Lorvane installation directory"))
        << run.output;
}

// An offset, the item lvmenu says is there, and why it runs nothing.
struct NothingToRunCase : CaseBuilder<NothingToRunCase>
{
    // Held as command-line text through a bare pointer, so the text must outlive the case, as the
    // string literals used here do.
    const wchar_t* offset = L"";
    std::wstring item;
    std::wstring why;

    NothingToRunCase& Is(std::wstring text) { return Set(&NothingToRunCase::item, std::move(text)); }
    NothingToRunCase& Because(std::wstring text) { return Set(&NothingToRunCase::why, std::move(text)); }
};

NothingToRunCase Offset(const wchar_t* offset)
{
    // Set yields a reference to the temporary; returning by value copies the case before the
    // temporary is destroyed.
    return NothingToRunCase{}.Set(&NothingToRunCase::offset, offset);
}

// Which of the three it is that has nothing to run.
TEST(LvmenuPick, AnOffsetWithoutActionFails)
{
    Sandbox sandbox;
    // No run below may reach the application; it is present so that a wrong start would be
    // recorded.
    const StandInApplication application(sandbox);
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(),
                             MenuFile("<menuItem><name>Tool</name><target>C:\\Scripts\\tool</target></menuItem>\n"
                                      "<separator/>\n"
                                      "<menuItem><name>No target</name></menuItem>\n"));
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");

    // The file's three items take offsets 0 to 2, and the fixed separator, Menu Editor and About
    // follow at 3 to 5, so 9 lies past the end.
    const NothingToRunCase cases[] = {
        Offset(L"1")
            .Is(L"separator at popup position 1")
            .Because(L"Nothing to run: it is a separator, which runs nothing"),
        Offset(L"2")
            .Is(L"\"No target\" at popup position 2")
            .Because(L"Nothing to run: the entry \"No target\" has no target, so there is no script to run"),
        Offset(L"9").Is(L"no item of the popup").Because(L"Nothing to run: the popup has no item at that offset"),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.offset);
        const ProgramRun run = Lvmenu(WithDll({L"pick", c.offset, file}));
        EXPECT_EQ(1u, run.exitCode) << run.output;
        EXPECT_TRUE(HasLine(run.output, L"Pick: offset " + std::wstring(c.offset) + L" is " + c.item)) << run.output;
        EXPECT_TRUE(HasLineStarting(run.output, c.why)) << run.output;
    }
    // Checked once after the three runs, so a start by any of them fails the test.
    EXPECT_TRUE(application.SettledRequests().empty());
}

// A draft's entry is run as show --file shows it: by lvmenu's copy of the rules.
TEST(LvmenuPick, ADraftsEntryIsRunByLvmenusRules)
{
    Sandbox sandbox;
    const StandInApplication application(sandbox);
    // The roaming menu also has an entry at offset 0, named Tool, so the name printed for that
    // offset shows which file was read.
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(), kMenu);
    const std::wstring draft = sandbox.Folder().AddFile(
        L"Draft.xml", MenuFile("<menuItem><name>Drafted</name><target>C:\\Scripts\\draft</target></menuItem>\n"));
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");

    const ProgramRun run = Lvmenu({L"pick", L"--file", draft, L"0", file});
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  judged by lvmenu's copy of the definition rules, not by the registered DLL;"))
        << run.output;
    EXPECT_TRUE(HasLine(run.output, L"Pick: offset 0 is \"Drafted\" at popup position 0")) << run.output;
    const std::vector<StandInRequest> requests = application.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_TRUE(HasLine(run.output, L"Started: " + requests[0].commandLine)) << run.output;
    // The expected text ends after the quoted script and a space; what lies between that and the
    // file list is left unchecked.
    const std::wstring start = application.CommandLineFor(L"/runScript \"C:\\Scripts\\draft\" ");
    EXPECT_EQ(start, requests[0].commandLine.substr(0, start.size()));
    EXPECT_EQ(FileListBytes(&file, 1), requests[0].fileList);
}
}
