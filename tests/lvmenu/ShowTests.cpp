// lvmenu show: the menu tree, the places the definition file was looked for, and
// the exit status.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lvmenu/LvmenuRun.h"
#include "shellhost/ServerDll.h"
#include "shellhost/ShellFolders.h"
#include "shellhost/TempFolder.h"
#include "support/CaseBuilder.h"
#include "support/Sandbox.h"
#include "support/Server.h"
#include "support/Thread.h"
#include "win/FileBytes.h"
#include "win/Win32Handles.h"

namespace
{
// Runs lvmenu show against definition files laid out in a sandbox and compares the lines it
// prints, and its exit code, with the expected report. Tests with many variants keep them in
// tables of cases, built by chained calls and run one after another in the same sandbox, so each
// run must first undo what the last one left. Most tests let lvmenu finish and look at its
// complete output. One starts it through a pipe instead, ends it half-way and watches a user
// setting from a second thread meanwhile. The definitions below are shared by several tests.
const std::string kTwoItemsAndASeparator = MenuFile(
    "<menuItem><name>A</name><target>a.cmd</target><help>Help of A</help></menuItem>\n"
    "<separator/>\n"
    "<menuItem><name>B</name><target>b.cmd</target></menuItem>\n");
const std::string kIllFormed = "<?xml version='1.0'?>\n<menu>\n  <menuItem><name>Broken</name>\n";

// An item's text is also given as Windows draws it, where that differs: && is one &,
// a single & is dropped and underlines what follows it.
TEST(LvmenuShow, PrintsThePopupAsATreeWithIdsHelpLinesAndTheBitmap)
{
    Sandbox sandbox;
    // The XML parser turns each &amp; into one &, so the handler gets \"&Resize photos\" and
    // \"Fish && Chips\". The first is drawn without its & and with R underlined, the second with a
    // single &.
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(),
                             MenuFile("<menuItem><name>&amp;Resize photos</name><target>a.cmd</target>"
                                      "<help>Help of A</help></menuItem>\n"
                                      "<separator/>\n"
                                      "<menuItem><name>Fish &amp;&amp; Chips</name><target>b.cmd</target>"
                                      "</menuItem>\n"));
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");

    // A first id other than the default makes ids differ from offsets, so that a mix-up of the two
    // columns would show.
    const ProgramRun run = Lvmenu(WithDll({L"show", L"--first-id", L"100", file}));
    EXPECT_EQ(0u, run.exitCode) << run.output;
    // An id is the first id plus the offset: offset 2 gives 100 + 2 = 102. Separators use up
    // offsets 1 and 3 without carrying an id, so 101 and 103 do not appear.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"Menu: QueryContextMenu(index 0, first id 100, last id 32767, CMF_NORMAL) returned 0x00000008: "
                  L"8 ids used",
                  L"  The shell's menu now holds:",
                  L"    position 0: \"Lorvane\", opens the popup below, bitmap attached (16x16)",
                  L"    position 1: separator",
                  L"  The \"Lorvane\" popup (offset: the number the shell hands back to InvokeCommand, and what "
                  L"lvmenu pick takes;",
                  L"   a separator takes one as well, though it carries no id):",
                  L"    position  offset  id      item",
                  L"    0         0       100     \"&Resize photos\" (drawn as \"Resize photos\", R underlined)",
                  L"                              help: Help of A",
                  L"    1         1       -       separator",
                  L"    2         2       102     \"Fish && Chips\" (drawn as \"Fish & Chips\")",
                  L"                              help: none",
                  L"    3         3       -       separator",
                  L"    4         4       104     \"Menu Editor...\"",
                  L"                              help: Launch the Lorvane Menu Editor Utility",
                  L"    5         5       105     \"About...\"",
                  L"                              help: About the Lorvane Dynamic Shell Menu",
              }),
              Block(run.output, L"Menu:", 17))
        << run.output;
    // Names the way the handler was reached. With --dll it is loaded straight from the file, so
    // the test does not depend on a registered class.
    EXPECT_TRUE(HasLine(run.output, L"Handler: loaded from the DLL named by --dll: LoadLibrary, DllGetClassObject, "
                                    L"IClassFactory::CreateInstance"))
        << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  its code runs from " + ServerDllFullPath())) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  " + file)) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  IShellExtInit::Initialize returned 0x00000000 (S_OK)")) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  The handler takes 1 file and 0 directories (1 item)")) << run.output;
}

// The copies of the definition file in the handler's three places (none where not
// set), the product's key, and the report lvmenu show gives of them.
struct PlacesCase : CaseBuilder<PlacesCase>
{
    // The three states end differently when no per-user copy can be used. Without the key or its
    // value the handler gives up and the popup is empty; with the value set but no file there, the
    // popup still holds the two fixed entries.
    enum InstallKey
    {
        NoKey,
        KeyWithoutValue,
        InstallLocationSet
    };

    // Label for the failure trace, so that a failed check names its case.
    const char* what = "";
    // An unset optional means that no file is written. An empty string would still be written, as
    // a file without content.
    std::optional<std::string> roaming;
    std::optional<std::string> local;
    std::optional<std::string> installed;
    // A case that does not call Install runs without the product key.
    InstallKey install = NoKey;
    // Each line of the report starts with the expected text.
    std::vector<std::wstring> report;
    // A folder stands where the local copy would be.
    bool localIsFolder = false;

    PlacesCase& Roaming(std::string bytes) { return Set(&PlacesCase::roaming, std::move(bytes)); }
    PlacesCase& Local(std::string bytes) { return Set(&PlacesCase::local, std::move(bytes)); }
    PlacesCase& Installed(std::string bytes) { return Set(&PlacesCase::installed, std::move(bytes)); }
    PlacesCase& Install(InstallKey key) { return Set(&PlacesCase::install, key); }
    PlacesCase& Reports(std::vector<std::wstring> lines) { return Set(&PlacesCase::report, std::move(lines)); }
    PlacesCase& LocalIsFolder() { return Set(&PlacesCase::localIsFolder, true); }
};

PlacesCase Places(const char* what)
{
    // Starts a chain with the label; the case is copied out on return, so the reference that Set
    // gives to the temporary does not outlive it.
    return PlacesCase{}.Set(&PlacesCase::what, what);
}

TEST(LvmenuShow, ReportsEveryPlaceTriedAndWhyItWasPassedOver)
{
    Sandbox sandbox;
    // The three paths stay the same for all cases; only what stands at them changes.
    const std::wstring roaming = sandbox.RoamingDefinition();
    const std::wstring local = sandbox.LocalDefinition();
    const std::wstring installed = sandbox.InstalledDefinition();
    const std::wstring kRoamingPlace = L"  1. roaming application data (CSIDL_APPDATA)";
    const std::wstring kLocalPlace = L"  2. local application data (CSIDL_LOCAL_APPDATA)";
    const std::wstring kInstallPlace = L"  3. installation directory (InstallLocation)";
    const std::wstring kHeading = L"  Places, in the order the handler tries them:";
    const std::wstring kIllFormedLine = L"     passed over: not well-formed, or unreadable: the parser says ";

    // Each report ends with the \"Menu:\" line that follows the places, so an extra line about a
    // place would shift it and fail the case. In the first case the local copy loads, which ends
    // the search, and the installation directory is listed as not tried.
    const PlacesCase cases[] = {
        Places("ill-formed roaming copy, the local one used")
            .Roaming(kIllFormed)
            .Local(kTwoItemsAndASeparator)
            .Install(PlacesCase::NoKey)
            .Reports({L"Definition file: " + local, kHeading, kRoamingPlace, L"     " + roaming, kIllFormedLine,
                      kLocalPlace, L"     " + local, L"     used", kInstallPlace + L": not tried", L"Menu:"}),
        Places("no per-user copy, no product key")
            .Install(PlacesCase::NoKey)
            .Reports({L"Definition file: none; the handler gave up, so its popup stays empty", kHeading, kRoamingPlace,
                      L"     " + roaming, L"     passed over: missing", kLocalPlace, L"     " + local,
                      L"     passed over: missing", kInstallPlace,
                      L"     no install key HKLM\\SOFTWARE\\Kestrane Software\\Lorvane: the handler gives up here",
                      L"Menu:"}),
        Places("product key without InstallLocation")
            .Install(PlacesCase::KeyWithoutValue)
            .Reports({L"Definition file: none; the handler gave up", kHeading, kRoamingPlace, L"     " + roaming,
                      L"     passed over: missing", kLocalPlace, L"     " + local, L"     passed over: missing",
                      kInstallPlace,
                      L"     the install key has no readable InstallLocation value: the handler gives up here",
                      L"Menu:"}),
        Places("installed copy missing")
            .Install(PlacesCase::InstallLocationSet)
            .Reports({L"Definition file: none loaded; the popup holds only \"Menu Editor...\" and \"About...\"",
                      kHeading, kRoamingPlace, L"     " + roaming, L"     passed over: missing", kLocalPlace,
                      L"     " + local, L"     passed over: missing", kInstallPlace, L"     " + installed,
                      L"     passed over: missing", L"Menu:"}),
        Places("ill-formed per-user copies, the installed one used")
            .Roaming(kIllFormed)
            .Local(kIllFormed)
            .Installed(kTwoItemsAndASeparator)
            .Install(PlacesCase::InstallLocationSet)
            .Reports({L"Definition file: " + installed, kHeading, kRoamingPlace, L"     " + roaming, kIllFormedLine,
                      kLocalPlace, L"     " + local, kIllFormedLine, kInstallPlace, L"     " + installed, L"     used",
                      L"Menu:"}),
        // The reason is the folder's own, not the parse error the roaming copy left.
        Places("ill-formed roaming copy, a folder in the local copy's place")
            .Roaming(kIllFormed)
            .Installed(kTwoItemsAndASeparator)
            .Install(PlacesCase::InstallLocationSet)
            .Reports({L"Definition file: " + installed, kHeading, kRoamingPlace, L"     " + roaming, kIllFormedLine,
                      kLocalPlace, L"     " + local, L"     passed over: not readable: opening it failed with 0x",
                      kInstallPlace, L"     " + installed, L"     used", L"Menu:"})
            .LocalIsFolder(),
    };
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");
    for (const PlacesCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each place is cleared before it is filled, because the sandbox still holds the previous
        // case's files. Both calls are made since either a file or a folder may stand there; the
        // one that does not fit fails without effect, and so do both when the place is empty.
        for (const auto& [path, bytes] : {std::make_pair(roaming, c.roaming), std::make_pair(local, c.local),
                                          std::make_pair(installed, c.installed)})
        {
            ::DeleteFileW(path.c_str());
            ::RemoveDirectoryW(path.c_str());
            // Tests whether a copy was given, not whether it has any content.
            if (bytes)
                Sandbox::WriteDefinition(path, *bytes);
        }
        // Done after the loop, which has just cleared the local place. A case that sets this must
        // give no local copy, or the file written there would make CreateDirectoryW fail.
        if (c.localIsFolder)
        {
            ASSERT_TRUE(::CreateDirectoryW(local.c_str(), nullptr)) << ::GetLastError();
        }
        // Removed for every case before it is set again; otherwise an InstallLocation from an
        // earlier case would still be found in one that expects no key.
        sandbox.RemoveProductKey();
        if (c.install == PlacesCase::InstallLocationSet)
            sandbox.SetInstallLocation(sandbox.InstallFolder());
        if (c.install == PlacesCase::KeyWithoutValue)
        {
            // Creating the key writes no value into it, which gives exactly the state wanted: the
            // key exists and InstallLocation does not.
            RegKey key;
            ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Kestrane Software\\Lorvane", 0,
                                                       nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr));
        }

        const ProgramRun run = Lvmenu(WithDll({L"show", file}));
        EXPECT_EQ(0u, run.exitCode) << run.output;
        // As many lines are asked for as the case expects. The count is asserted next, since the
        // loop indexes both lists by the same number.
        const std::vector<std::wstring> report = Block(run.output, L"Definition file:", c.report.size());
        ASSERT_EQ(c.report.size(), report.size()) << run.output;
        // Only the start of each line is compared, because some go on with text that varies, such
        // as the parser's message or an error code.
        for (size_t i = 0; i < report.size(); ++i)
            EXPECT_EQ(c.report[i], report[i].substr(0, c.report[i].size())) << "line " << i << "\n" << run.output;
        // The file breaks off after the third line's text.
        if (c.roaming == kIllFormed)
        {
            // The column is left open. Cases without a roaming copy skip this check, since an
            // unset optional never equals a string.
            EXPECT_NE(std::wstring::npos, run.output.find(L", stopped at line 3, column ")) << run.output;
        }
    }
}

TEST(LvmenuShow, AnEmptyPopupWhenTheHandlerGivesUp)
{
    Sandbox sandbox;
    // A new sandbox has neither a definition file nor a product key, so the handler gives up. That
    // is a result to report and not a failure of lvmenu, hence exit code 0, and --explain still
    // prints its line.
    const ProgramRun run = Lvmenu(WithDll({L"show", L"--explain", sandbox.Folder().AddFile(L"a.txt")}));
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  The \"Lorvane\" popup is empty.")) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"Explanation: no definition file was loaded, so there are no entries to explain"))
        << run.output;
}

// A draft is judged by lvmenu's copy of the rules; the installed copies and the user's
// roaming folder are as they were before.
TEST(LvmenuShow, ADraftIsJudgedByLvmenusRulesAndSaysSo)
{
    Sandbox sandbox;
    // The roaming and installed copies hold entries other than the draft's. If either were read in
    // its place, A, B or \"Installed\" would appear in the popup.
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(), kTwoItemsAndASeparator);
    const std::string installed = MenuFile("<menuItem><name>Installed</name><target>i</target></menuItem>\n");
    Sandbox::WriteDefinition(sandbox.InstalledDefinition(), installed);
    sandbox.SetInstallLocation(sandbox.InstallFolder());
    // The second entry is limited to directories while the selection is one file, so the draft has
    // one entry to show and one to leave out with a reason.
    const std::wstring draft = sandbox.Folder().AddFile(
        L"Draft.xml", MenuFile("<menuItem><name>Drafted</name><target>d</target><help>Drafted help</help>"
                               "</menuItem>\n<menuItem><name>Folders only</name><target>f</target>"
                               "<scope>Directories</scope></menuItem>\n"));
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");
    std::wstring roamingBefore;
    ASSERT_TRUE(ReadShellFolder(L"AppData", roamingBefore));
    // Taken after the draft and the selected file are in place, so that a later difference can
    // come only from the run.
    const std::vector<std::wstring> before = FolderContents(sandbox.Folder().Path());

    // No --dll is given: the draft is judged without loading the handler, which the missing
    // \"Handler:\" line confirms further down.
    const ProgramRun run = Lvmenu({L"show", L"--file", draft, L"--explain", file});
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_EQ((std::vector<std::wstring>{
                  L"Draft: " + draft,
                  L"  judged by lvmenu's copy of the definition rules, not by the registered DLL;",
                  L"  nothing is written for it, and the installed copies are left alone",
                  L"Selection: 1 item of the folder " + sandbox.Folder().Path() + L",",
              }),
              Block(run.output, L"Draft:", 4))
        << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  Counted: 1 file and 0 directories (1 item)")) << run.output;
    // Said once, and nowhere the contrary.
    EXPECT_EQ(run.output.find(L"lvmenu's copy"), run.output.rfind(L"lvmenu's copy")) << run.output;
    // The first and last find above also agree when the phrase is absent, but the block compared
    // before them has already shown it to be there.
    EXPECT_EQ(std::wstring::npos, run.output.find(L"handler's own rules")) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"Explanation: every entry of the file, in order")) << run.output;
    // Without --first-id the ids start at 1, so offset 2 has id 3. The entry that is left out
    // takes no offset: the separator follows at 1 directly after \"Drafted\".
    EXPECT_EQ((std::vector<std::wstring>{
                  L"    position  offset  id      item",
                  L"    0         0       1       \"Drafted\"",
                  L"                              help: Drafted help",
                  L"    1         1       -       separator",
                  L"    2         2       3       \"Menu Editor...\"",
                  L"                              help: Launch the Lorvane Menu Editor Utility",
                  L"    3         3       4       \"About...\"",
                  L"                              help: About the Lorvane Dynamic Shell Menu",
              }),
              Block(run.output, L"    position  offset", 8))
        << run.output;
    // Entries are counted from 1 in file order, left-out ones included, while offsets count from 0
    // over what is shown.
    EXPECT_TRUE(HasLine(run.output, L"  entry 1, menuItem \"Drafted\": shown at offset 0")) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  entry 2, menuItem \"Folders only\": left out: scope Directories, but 1 file "
                                    L"is selected"))
        << run.output;
    EXPECT_FALSE(HasLineStarting(run.output, L"Handler:")) << "the DLL is not asked\n" << run.output;

    // The bytes are compared, so even a rewrite that kept the menu's meaning would fail.
    EXPECT_EQ(kTwoItemsAndASeparator, ReadFileBytes(sandbox.RoamingDefinition()));
    EXPECT_EQ(installed, ReadFileBytes(sandbox.InstalledDefinition()));
    std::wstring roamingAfter;
    ASSERT_TRUE(ReadShellFolder(L"AppData", roamingAfter));
    EXPECT_EQ(roamingBefore, roamingAfter);
    EXPECT_EQ(before, FolderContents(sandbox.Folder().Path()));
}

// lvmenu started with its output on a pipe, which the case reads as far as it needs.
class RunningLvmenu
{
public:
    // A failure at any step returns early and leaves process_ empty, which Started() then reports.
    // Callers must check that before they read or terminate.
    explicit RunningLvmenu(const std::vector<std::wstring>& arguments)
    {
        // TRUE makes both ends of the pipe inheritable. The child needs only the write end, so the
        // flag is taken off the read end again before the process is created.
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
            return;
        reader_.Reset(readEnd);
        // Holds this process's copy of the write end only until the constructor returns. If it
        // stayed open, the pipe would never end for the reader, and WaitForOutput would block
        // after lvmenu had exited.
        KernelHandle writer(writeEnd);
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        // Errors share the pipe with normal output, so a message that explains an early end is
        // found in Output() too.
        startup.hStdError = writeEnd;
        const std::wstring path = ProgramDirectory() + L"lvmenu.exe";
        // The program's own path comes first, as the child expects it as argument 0. The string is
        // kept non-const because CreateProcessW may write to the buffer it is given.
        std::wstring commandLine = QuoteArgument(path);
        for (const std::wstring& argument : arguments)
            commandLine += L" " + QuoteArgument(argument);
        PROCESS_INFORMATION process = {};
        // Inheritance must be on here, or the write end named in startup would mean nothing in the
        // child.
        if (!::CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &process))
            return;
        process_.Reset(process.hProcess);
        ::CloseHandle(process.hThread);
    }

    bool Started() const { return static_cast<bool>(process_); }

    // Reads until the output holds `text`; false when the output ends first.
    bool WaitForOutput(const std::string& text)
    {
        char buffer[512];
        DWORD read = 0;
        // The search covers all output so far, so text split between two reads, such as \"Dra\"
        // and \"ft: \", is still found. Text that has already arrived returns at once without a
        // read.
        while (output_.find(text) == std::string::npos)
        {
            // Blocks until the child writes or the pipe ends; once the last write end is closed
            // the call fails, and the wait is given up.
            if (!::ReadFile(reader_.Get(), buffer, sizeof(buffer), &read, nullptr) || read == 0)
                return false;
            output_.append(buffer, read);
        }
        return true;
    }

    // Ends it from outside, as a closed console or the task manager does; its exit code.
    DWORD Terminate(UINT exitCode)
    {
        ::TerminateProcess(process_.Get(), exitCode);
        ::WaitForSingleObject(process_.Get(), INFINITE);
        // The wait above is needed because TerminateProcess only requests the end. If the process
        // had already exited by itself, its own exit code is read here, and callers can tell the
        // two apart.
        DWORD code = 0;
        ::GetExitCodeProcess(process_.Get(), &code);
        return code;
    }

    const std::string& Output() const { return output_; }

private:
    KernelHandle reader_;
    KernelHandle process_;
    std::string output_;
};

// Every other program of the user reads AppData: a preview must not move it for a
// moment, nor leave it moved when lvmenu is ended half-way.
TEST(LvmenuShow, ADraftNeverMovesTheUsersAppDataEvenWhenLvmenuIsEnded)
{
    Sandbox sandbox;
    const std::wstring draft =
        sandbox.Folder().AddFile(L"Draft.xml", MenuFile("<menuItem><name>Drafted</name><target>d</target></menuItem>\n"));
    std::vector<std::wstring> arguments = {L"show", L"--file", draft, L"--"};
    // The many files are there for time: lvmenu must still be busy with the selection when it is
    // ended.
    for (int i = 0; i < 300; ++i)
        arguments.push_back(sandbox.Folder().AddFile(L"photo-" + std::to_wstring(i) + L".jpg"));
    // Read before the watcher starts, since the watcher compares every value it sees with this
    // one.
    std::wstring before;
    ASSERT_TRUE(ReadShellFolder(L"AppData", before));

    std::atomic<bool> watching{true};
    // seen and reads have no lock: the watcher alone touches them until Join returns, and the test
    // reads them only after that.
    std::vector<std::wstring> seen;
    long long reads = 0;
    Thread watcher([&] {
        while (watching)
        {
            // A value that cannot be read is noted as \"(none)\", so a moment without AppData
            // counts as a change as well.
            std::wstring value;
            if (!ReadShellFolder(L"AppData", value))
                value = L"(none)";
            if (value != before)
                seen.push_back(value);
            ++reads;
            ::Sleep(1);
        }
    });
    // Stops the watcher on every way out, so that a failed assertion cannot leave
    // the watcher's join waiting for ever.
    struct StopWatching
    {
        // Must be declared after watcher. Locals are destroyed in reverse order, so the flag is
        // cleared first and the thread can leave its loop before it is joined.
        std::atomic<bool>& watching;
        ~StopWatching() { watching = false; }
    } stopWatching{watching};

    constexpr UINT kEndedFromOutside = 0xC000013A;  // the code a closed console leaves
    // Started after the watcher, so that changes made early in the run can be seen too.
    RunningLvmenu lvmenu(arguments);
    ASSERT_TRUE(lvmenu.Started());
    // The draft is named first; the selection of 300 items takes a while after it.
    EXPECT_TRUE(lvmenu.WaitForOutput("Draft: ")) << lvmenu.Output();
    // Getting back the code passed in shows that lvmenu was still running. Had it finished first,
    // its own exit code would come back and the test would have proved nothing about a half-way
    // end.
    EXPECT_EQ(kEndedFromOutside, lvmenu.Terminate(kEndedFromOutside)) << "lvmenu ended by itself first";
    ::Sleep(50);
    // The watcher has had another 50 ms after the end of lvmenu to notice a late change. Clearing
    // the flag must come before Join, which waits for the loop to stop.
    watching = false;
    watcher.Join();

    // Guards against an empty success: without a single read, seen would be empty whatever had
    // happened.
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(seen.empty()) << "AppData was " << ::testing::PrintToString(seen);
    std::wstring after;
    ASSERT_TRUE(ReadShellFolder(L"AppData", after));
    EXPECT_EQ(before, after);
}

// lvmenu's arguments, its exit status, and the start of a line it prints.
struct StatusCase : CaseBuilder<StatusCase>
{
    // Passed to lvmenu as they stand. No --dll is added, so a case that needs the DLL has to name
    // it.
    std::vector<std::wstring> arguments;
    DWORD exitCode = 0;
    std::wstring line;

    StatusCase& ExitsWith(DWORD code) { return Set(&StatusCase::exitCode, code); }
    StatusCase& Says(std::wstring start) { return Set(&StatusCase::line, std::move(start)); }
};

// Takes the arguments by value and moves them into the case, which is then copied out of the
// temporary.
StatusCase Arguments(std::vector<std::wstring> arguments)
{
    return StatusCase{}.Set(&StatusCase::arguments, std::move(arguments));
}

TEST(LvmenuShow, ExitStatusTellsUsageErrorsFromFailures)
{
    Sandbox sandbox;
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");
    // Only the path is formed; no file is created there.
    const std::wstring missing = sandbox.Folder() / L"gone.txt";
    // Exit code 2 stands for arguments that cannot be understood, 1 for a request that was
    // understood but could not be carried out. The cases with code 2 get it although no handler is
    // registered, so arguments are judged before the handler is activated. A folder given as a
    // draft is refused with the same words as a missing one.
    const StatusCase cases[] = {
        Arguments({}).ExitsWith(2).Says(L"usage:"),
        Arguments({L"frobnicate"}).ExitsWith(2).Says(L"usage:"),
        Arguments({L"show"}).ExitsWith(2).Says(
            L"usage: lvmenu show [--dll FILE] [--file DRAFT.xml] [--first-id N] [--explain] [--] PATH..."),
        Arguments({L"show", L"--first-id", L"0", file})
            .ExitsWith(2)
            .Says(L"lvmenu show: --first-id takes a number from 1 to 32767, not 0"),
        Arguments({L"show", L"--first-id", L"seven", file})
            .ExitsWith(2)
            .Says(L"lvmenu show: --first-id takes a number from 1 to 32767, not seven"),
        Arguments({L"show", L"--first-id"}).ExitsWith(2).Says(L"lvmenu show: --first-id needs a value"),
        Arguments({L"show", L"--verbose", file}).ExitsWith(2).Says(L"lvmenu show: unknown option --verbose"),
        Arguments({L"pick", file})
            .ExitsWith(2)
            .Says(L"usage: lvmenu pick [--dll FILE] [--file DRAFT.xml] [--first-id N] [--] OFFSET PATH..."),
        Arguments({L"pick", L"first", file})
            .ExitsWith(2)
            .Says(L"lvmenu pick: OFFSET must be a number from 0 to 65535, not first"),
        Arguments({L"pick", L"--explain", L"0", file}).ExitsWith(2).Says(L"lvmenu pick: unknown option --explain"),
        Arguments({L"show", L"--dll", BuiltServerPath(), missing})
            .ExitsWith(1)
            .Says(L"lvmenu: no such file or folder: " + missing),
        Arguments({L"show", L"--file", missing, file})
            .ExitsWith(1)
            .Says(L"lvmenu show: no such draft file: " + missing),
        Arguments({L"pick", L"--file", sandbox.Folder().Path(), L"0", file})
            .ExitsWith(1)
            .Says(L"lvmenu pick: no such draft file: " + sandbox.Folder().Path()),
        Arguments({L"show", L"--dll", sandbox.Folder() / L"None.dll", file})
            .ExitsWith(1)
            .Says(L"lvmenu: the handler could not be activated: LoadLibrary(" + (sandbox.Folder() / L"None.dll") +
                  L") returned 0x8007007E"),
        Arguments({L"show", file})
            .ExitsWith(1)
            .Says(
                L"lvmenu: the handler could not be activated: the handler class {D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE} "
                L"is not registered: CoCreateInstance returned 0x80040154 (REGDB_E_CLASSNOTREG"),
    };
    for (const auto& c : cases)
    {
        // Joined only for the trace, so that a failure shows which command line it belongs to.
        std::wstring joined;
        for (const std::wstring& argument : c.arguments)
            joined += argument + L" ";
        SCOPED_TRACE(::testing::Message() << joined);
        const ProgramRun run = Lvmenu(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.output;
        // Only the start of a line has to match, so a case may stop before text that varies, such
        // as the system's words after an error code.
        EXPECT_TRUE(HasLineStarting(run.output, c.line)) << run.output;
    }
}
}
