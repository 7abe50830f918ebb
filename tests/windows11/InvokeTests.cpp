// Picking an item of the Windows 11 menu: what Lorvane.exe receives and what the
// user is shown, compared with a classic pick of the same item.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "shellhost/ExplorerCommandHost.h"
#include "shellhost/ShellItems.h"
#include "support/CaseBuilder.h"
#include "support/EnvironmentOverride.h"
#include "support/Invocation.h"
#include "support/Sandbox.h"
#include "support/Server.h"
#include "support/StandIn.h"
#include "win/WholePath.h"

namespace
{
constexpr wchar_t kFileListSwitch[] = L"/fileList \"";

// A command line with its file list's name left out: the one part that differs
// between two requests for the same entry.
std::wstring WithoutListName(const std::wstring& commandLine)
{
    // The last switch is the one cut, so the same text in an earlier argument stays as it is.
    const size_t start = commandLine.rfind(kFileListSwitch);
    if (start == std::wstring::npos)
        return commandLine;
    // The switch text ends in the opening quote, so value is 11 characters after start, at the
    // name's first character, and both quotes stay. For example, /fileList "C:\a.tmp" /x becomes
    // /fileList "" /x.
    const size_t value = start + ::lstrlenW(kFileListSwitch);
    return commandLine.substr(0, value) + commandLine.substr(commandLine.find(L'"', value));
}

void SetSite(IUnknown* command, IUnknown* site)
{
    // The site may be null, as in the case without a site, and setting that must succeed as well.
    EXPECT_EQ(S_OK, SetCommandSite(command, site));
}

// Members are built in the order declared and destroyed in reverse. application_ is built from
// sandbox_ and so must follow it, and clicks_ comes last so that the listed sub-commands are let
// go before either of them.
class ModernPick : public ::testing::Test
{
protected:
    ModernPick() : application_(sandbox_) {}

    // An empty string makes a menu without entries: the popup then has just Menu Editor... and
    // About..., with no separator before them.
    void WriteMenu(const std::string& entries)
    {
        Sandbox::WriteDefinition(sandbox_.RoamingDefinition(), MenuFile(entries));
    }

    // The sub-commands of one right-click on this root, kept for the case.
    const ModernRightClick& ModernClick(IExplorerCommand* root, IShellItemArray* items)
    {
        // The reference returned lasts until the next ModernClick of the same case, since
        // push_back may move the stored clicks. Cases that right-click repeatedly hold the result
        // of RightClickModern by value instead.
        clicks_.push_back(RightClickModern(root, items));
        return clicks_.back();
    }

    Sandbox sandbox_;
    StandInApplication application_;
    std::vector<ModernRightClick> clicks_;
};

TEST_F(ModernPick, EveryItemDoesWhatTheClassicPickOfTheSameItemDoes)
{
    // The value has a blank in it, and both the target and the arguments name the variable, so the
    // two picks must agree on such text too.
    EnvironmentOverride scripts(L"LV_SCRIPTS", L"C:\\Lorvane Scripts");
    WriteMenu(MenuItem(ItemNamed(L"Tidy")
                           .Target(L"%LV_SCRIPTS%\\tidy.lvs")
                           .Arguments(L"--level 2 %LV_SCRIPTS%")
                           .Help(L"Tidies up")) +
              Separator() + MenuItem("No target") + MenuItem(ItemNamed(L"Report").Target(L"C:\\Scripts\\report.lvs")));
    // A name outside ASCII, a folder and a plain file. The last escape ends at the dot because
    // that is no hex digit; a letter from a to f in its place would be read as part of the escape.
    const std::wstring paths[] = {
        sandbox_.Folder().AddFile(L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1.txt"),
        sandbox_.Folder().AddFolder(L"Docs"),
        sandbox_.Folder().AddFile(L"notes.txt"),
    };
    const std::vector<std::wstring> selection(std::begin(paths), std::end(paths));
    const ComPtr<IContextMenu> handler = NewHandler(ShellSelection(selection).Get());
    const RightClick classic = QueryMenu(handler.Get());
    const ComPtr<IShellItemArray> items = ShellItemSelection(selection);
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    // The classic handler and the modern root get the same paths, so a difference found below
    // comes from the way of picking and not from the selection.
    const ModernRightClick& modern = ModernClick(root.Get(), items.Get());
    // The popup's items, and whether picking one starts the application.
    struct Item
    {
        const wchar_t* text;
        bool starts;
    };
    const auto starting = [](const wchar_t* text) { return Item{text, true}; };
    const auto startingNothing = [](const wchar_t* text) { return Item{text, false}; };
    // Separators count as items, so one index serves as the classic pick's offset, the modern
    // sub-command's place and the row here: Report is 3, Menu Editor... is 5.
    const Item expected[] = {
        starting(L"Tidy"),     startingNothing(L"-"),       startingNothing(L"No target"), starting(L"Report"),
        startingNothing(L"-"), starting(L"Menu Editor..."), startingNothing(L"About..."),
    };
    std::vector<std::wstring> popup;
    for (const Item& item : expected)
        popup.push_back(item.text);
    ASSERT_EQ(popup, MenuTexts(classic.popup));
    // The loop runs over the modern list but indexes expected and popup with the same offset, so
    // the lists must match in length before it starts.
    ASSERT_EQ(classic.popupItems.size(), modern.subCommands.size());

    // The total expected so far. Each starting item adds two, the classic request and then the
    // modern one: Tidy brings it to 2, Report to 4, Menu Editor... to 6.
    size_t requests = 0;
    for (UINT offset = 0; offset < modern.subCommands.size(); ++offset)
    {
        SCOPED_TRACE(popup[offset]);
        const Invocation classicPick = InvokeOffset(handler.Get(), offset);
        std::vector<StandInRequest> received;
        // Waiting for the classic request before the modern pick is made fixes their order in
        // received, which the indexes below rely on.
        if (expected[offset].starts)
            received = application_.WaitForRequests(++requests);
        const Invocation modernPick = InvokeSubCommand(modern.subCommands[offset].command.Get(), items.Get());
        if (expected[offset].starts)
            received = application_.WaitForRequests(++requests);

        EXPECT_EQ(classicPick.result, modernPick.result);
        // Fatal on a mismatch, because the loop below reads both lists up to the classic count.
        ASSERT_EQ(classicPick.boxes.size(), modernPick.boxes.size());
        for (size_t box = 0; box < classicPick.boxes.size(); ++box)
        {
            EXPECT_EQ(classicPick.boxes[box].caption, modernPick.boxes[box].caption);
            EXPECT_EQ(classicPick.boxes[box].text, modernPick.boxes[box].text);
            EXPECT_EQ(classicPick.boxes[box].icon, modernPick.boxes[box].icon);
        }
        // If a request did not arrive, the indexes below would run past the end of received. The
        // total is checked after the loop in any case.
        if (!expected[offset].starts || received.size() < requests)
            continue;
        // After Report requests is 4, so its classic request is at index 2 and its modern one at
        // 3.
        const StandInRequest& fromClassic = received[requests - 2];
        const StandInRequest& fromModern = received[requests - 1];
        EXPECT_EQ(WithoutListName(fromClassic.commandLine), WithoutListName(fromModern.commandLine));
        EXPECT_EQ(fromClassic.hasFileList, fromModern.hasFileList);
        EXPECT_EQ(fromClassic.fileList, fromModern.fileList);
        if (fromModern.hasFileList)
        {
            EXPECT_EQ(FileListBytes(paths, 3), fromModern.fileList);
            // The lines were found equal with the list's name left out, so a difference here can
            // lie in that name alone.
            EXPECT_NE(fromClassic.commandLine, fromModern.commandLine) << "each pick writes a list of its own";
        }
    }
    // Also catches a request from an item that should start nothing, for which the loop did not
    // wait.
    EXPECT_EQ(requests, application_.SettledRequests().size());
}

// Windows asks for the root's state anew at each right-click, first from a thread that
// must not wait: until an answer for the new selection is read, the previous
// right-click's menu neither enumerates nor runs.
TEST_F(ModernPick, NothingRunsUntilTheStateOfTheNewSelectionIsRead)
{
    // The scopes give each selection a menu of its own: the file lists Files, the folder lists
    // Folders. The texts therefore show which right-click a menu belongs to.
    WriteMenu(MenuItem("Files", "<target>C:\\Scripts\\files.lvs</target><scope>Files</scope>") +
              MenuItem("Folders", "<target>C:\\Scripts\\folders.lvs</target><scope>Directories</scope>"));
    const std::wstring folder = sandbox_.Folder().AddFolder(L"Docs");
    const ComPtr<IShellItemArray> first = ShellItemSelection({sandbox_.Folder().AddFile(L"a.txt")});
    // The share's file cannot be read here and is skipped: the folder alone is selected.
    const ComPtr<IShellItemArray> second = NamedItemSelection({std::wstring(L"\\\\fileserver\\users\\b.txt"), folder});
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    const ModernRightClick previous = RightClickModern(root.Get(), first.Get());
    ASSERT_EQ((std::vector<std::wstring>{L"Files", L"-", L"Menu Editor...", L"About..."}), SubCommandTexts(previous));

    EXPCMDSTATE state = 0;
    // FALSE says the caller cannot wait, and with a share's item in the selection the answer is
    // put off. Even this unfinished question retires the first menu, as the enumeration refused
    // next shows.
    EXPECT_EQ(E_PENDING, root->GetState(second.Get(), FALSE, &state));
    ComPtr<IEnumExplorerCommand> enumerator;
    EXPECT_EQ(E_UNEXPECTED, root->EnumSubCommands(enumerator.Put()));
    EXPECT_FALSE(enumerator);
    // Picks each item of the first menu, the separator and the two fixed items included, and
    // expects a refusal without a box. It runs twice, so that reading the new state is shown not
    // to bring the old sub-commands back.
    const auto refusesEveryItem = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const SubCommandView& view : previous.subCommands)
        {
            SCOPED_TRACE(view.title.text);
            const Invocation picked = InvokeSubCommand(view.command.Get(), second.Get());
            EXPECT_EQ(E_UNEXPECTED, picked.result);
            EXPECT_TRUE(picked.boxes.empty());
        }
    };
    refusesEveryItem("the new state pending");

    // The same root is asked again, this time through to an answer, and now lists the menu for the
    // folder.
    const ModernRightClick current = RightClickModern(root.Get(), second.Get());
    EXPECT_EQ(S_OK, current.stateResult);
    ASSERT_EQ((std::vector<std::wstring>{L"Folders", L"-", L"Menu Editor...", L"About..."}), SubCommandTexts(current));
    refusesEveryItem("the new state read");

    const Invocation picked = InvokeSubCommand(current.subCommands[0].command.Get(), second.Get());
    EXPECT_EQ(S_OK, picked.result);
    const auto requests = application_.WaitForRequests(1);
    // A single request in all: the refused picks before it sent none.
    ASSERT_EQ(1u, requests.size());
    EXPECT_NE(std::wstring::npos, requests[0].commandLine.find(L"folders.lvs"));
    // The list has the folder alone, since the share's file was skipped.
    EXPECT_EQ(FileListBytes(&folder, 1), requests[0].fileList);
}

// Windows may ask for the state of the same items again before the pick: the
// sub-commands it listed still run.
TEST_F(ModernPick, TheSameItemsAskedAgainKeepTheListedSubCommands)
{
    WriteMenu(MenuItem("Files", "<target>C:\\Scripts\\files.lvs</target><scope>Files</scope>"));
    const std::wstring file = sandbox_.Folder().AddFile(L"a.txt");
    // Beside a share's item, which cannot be read here and is skipped, the quick
    // question is first told to ask again when it can wait.
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* what) : what(what) {}
        Case& Items(ComPtr<IShellItemArray> value) { return Set(&Case::items, std::move(value)); }
        Case& QuickAnswer(HRESULT value) { return Set(&Case::quickAnswer, value); }

        const char* what;
        ComPtr<IShellItemArray> items;
        HRESULT quickAnswer = S_OK;
    };
    const Case cases[] = {
        Case("asked again at once").Items(ShellItemSelection({file})).QuickAnswer(S_OK),
        Case("asked again after a pending answer")
            .Items(NamedItemSelection({std::wstring(L"\\\\fileserver\\users\\b.txt"), file}))
            .QuickAnswer(E_PENDING),
    };
    // Both cases share one application_, so the awaited total goes on from one case to the next:
    // 1, then 2.
    size_t started = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new root for each case, so that no state read for the earlier selection carries over.
        const ComPtr<IExplorerCommand> root = NewExplorerCommand();
        const ModernRightClick listed = RightClickModern(root.Get(), c.items.Get());
        ASSERT_EQ((std::vector<std::wstring>{L"Files", L"-", L"Menu Editor...", L"About..."}),
                  SubCommandTexts(listed));

        EXPCMDSTATE state = 0;
        EXPECT_EQ(c.quickAnswer, root->GetState(c.items.Get(), FALSE, &state));
        // Asked again with leave to wait, so that the state is settled before the pick even where
        // the quick answer was pending. The items are those already listed, which is what sets
        // this apart from a new selection.
        ASSERT_EQ(S_OK, root->GetState(c.items.Get(), TRUE, &state));
        EXPECT_EQ(ECS_ENABLED, state);
        const Invocation picked = InvokeSubCommand(listed.subCommands[0].command.Get(), c.items.Get());
        EXPECT_EQ(S_OK, picked.result);
        const auto requests = application_.WaitForRequests(++started);
        ASSERT_EQ(started, requests.size());
        // The newest request is this case's; in the second round the first case's is still in
        // front of it.
        EXPECT_NE(std::wstring::npos, requests.back().commandLine.find(L"files.lvs"));
        EXPECT_EQ(FileListBytes(&file, 1), requests.back().fileList);
    }
}

// Folders and a file below a folder, made and removed through the long form of their
// paths: Wine's SHFileOperation, which clears the sandbox, takes no path beyond
// MAX_PATH and then removes what lies in the current directory instead.
class LongPathTree
{
public:
    // Adds folders of 51 characters, separator included, until the file name can fill the rest.
    // With a base of 60 and a length of 300 the folder grows 111, 162, 213, 264 and stops, as 264
    // + 51 is not below 291. The name then has 31 letters: 264 + 1 + 31 + 4 = 300. At least five
    // letters remain whenever a folder was added. The base must be well below fileLength, as the
    // unsigned subtraction would wrap otherwise.
    LongPathTree(const std::wstring& base, size_t fileLength)
    {
        std::wstring folder = base;
        while (folder.size() + 51 < fileLength - 9)
        {
            folder += L"\\" + std::wstring(50, L'd');
            // CreateDirectoryW makes one level at a time and needs its parent, so the levels are
            // made, and recorded, from the outside in.
            EXPECT_TRUE(::CreateDirectoryW(ExtendedLengthPath(folder).c_str(), nullptr)) << ::GetLastError();
            folders_.push_back(folder);
        }
        file_ = folder + L"\\" + std::wstring(fileLength - folder.size() - 5, L'f') + L".txt";
        ::CloseHandle(::CreateFileW(ExtendedLengthPath(file_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    // RemoveDirectoryW takes empty folders only, so the file goes first and then the folders from
    // the innermost out. The base is not in folders_ and is left to its owner.
    ~LongPathTree()
    {
        ::DeleteFileW(ExtendedLengthPath(file_).c_str());
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            ::RemoveDirectoryW(ExtendedLengthPath(*folder).c_str());
    }
    // A copy would remove the same file and folders when it is destroyed, while the first object
    // still counts on them.
    LongPathTree(const LongPathTree&) = delete;
    LongPathTree& operator=(const LongPathTree&) = delete;

    const std::wstring& File() const { return file_; }

private:
    std::vector<std::wstring> folders_;
    std::wstring file_;
};

TEST_F(ModernPick, PathLongerThanMaxPathArrivesWhole)
{
    WriteMenu(MenuItem(ItemNamed(L"Deep").Target(L"C:\\Scripts\\deep.lvs")));
    // A local of the case, so it is destroyed before the fixture's sandbox_ and the long paths are
    // gone by the time the sandbox is cleared. The length of 300 is beyond MAX_PATH, which is 260.
    const LongPathTree tree(sandbox_.Folder().Path(), 300);
    const std::wstring& file = tree.File();
    ASSERT_EQ(300u, file.size());
    // The constructor's own checks do not end the case, so this makes sure that the file exists
    // before it is selected.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(ExtendedLengthPath(file).c_str()));

    const ComPtr<IShellItemArray> items = NamedItemSelection({file});
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    const ModernRightClick& click = ModernClick(root.Get(), items.Get());
    ASSERT_EQ((std::vector<std::wstring>{L"Deep", L"-", L"Menu Editor...", L"About..."}), SubCommandTexts(click));
    const Invocation picked = InvokeSubCommand(click.subCommands[0].command.Get(), items.Get());
    EXPECT_EQ(S_OK, picked.result);
    EXPECT_TRUE(picked.boxes.empty());
    const auto requests = application_.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    // The list must hold all 300 characters, neither cut at MAX_PATH nor dropped.
    EXPECT_EQ(FileListBytes(&file, 1), requests[0].fileList);
}

TEST_F(ModernPick, BoxesTakeTheirOwnerFromTheSiteAndShowTheirTexts)
{
    WriteMenu("");
    const ComPtr<IShellItemArray> items = ShellItemSelection({sandbox_.Folder().AddFile(L"a.txt")});
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    const ModernRightClick& click = ModernClick(root.Get(), items.Get());
    ASSERT_EQ((std::vector<std::wstring>{L"Menu Editor...", L"About..."}), SubCommandTexts(click));
    // Not an owning pointer: the click kept in clicks_ holds the sub-command for the whole case.
    IExplorerCommand* about = click.subCommands[1].command.Get();

    // Two windows, so that the box's owner tells which of the two sites was asked.
    const OwnerWindow explorer;
    const OwnerWindow dialog;
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& RootSite(ComPtr<IUnknown> value) { return Set(&Case::rootSite, std::move(value)); }
        Case& OwnSite(ComPtr<IUnknown> value) { return Set(&Case::ownSite, std::move(value)); }
        Case& Owner(HWND value) { return Set(&Case::owner, value); }

        const char* description;
        ComPtr<IUnknown> rootSite;
        ComPtr<IUnknown> ownSite;
        HWND owner = nullptr;
    };
    // The sub-command's own site wins over the root's, and without any site the box has no owner.
    const Case cases[] = {
        Case("no site"),
        Case("the root's site").RootSite(NewWindowSite(explorer.Get())).Owner(explorer.Get()),
        Case("a site of its own first")
            .RootSite(NewWindowSite(explorer.Get()))
            .OwnSite(NewWindowSite(dialog.Get()))
            .Owner(dialog.Get()),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        // Both sites are set in each round, null included, so that none is left over from the
        // round before.
        SetSite(root.Get(), c.rootSite.Get());
        SetSite(about, c.ownSite.Get());
        const Invocation picked = InvokeSubCommand(about, items.Get());
        EXPECT_EQ(S_OK, picked.result);
        ASSERT_EQ(1u, picked.boxes.size());
        const SeenMessageBox& box = picked.boxes[0];
        EXPECT_EQ(c.owner, box.owner);
        EXPECT_EQ(L"Lorvane Dynamic Shell Menu", box.caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), box.icon);
        const std::vector<std::wstring> lines = CrLfLines(box.text);
        ASSERT_EQ(4u, lines.size()) << ::testing::PrintToString(box.text);
        EXPECT_EQ(LV_ABOUT_TITLE, lines[0]);
        EXPECT_EQ(L"Copyright (C) Kestrane Software. All rights reserved.", lines[2]);
    }
    EXPECT_TRUE(application_.SettledRequests().empty());
}

TEST_F(ModernPick, InstallationGoneByThenIsToldForEveryItem)
{
    WriteMenu(MenuItem(ItemNamed(L"Tidy").Target(L"C:\\Scripts\\tidy.lvs")));
    const ComPtr<IShellItemArray> items = ShellItemSelection({sandbox_.Folder().AddFile(L"a.txt")});
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    const ModernRightClick& click = ModernClick(root.Get(), items.Get());
    ASSERT_EQ((std::vector<std::wstring>{L"Tidy", L"-", L"Menu Editor...", L"About..."}), SubCommandTexts(click));
    const OwnerWindow explorer;
    SetSite(root.Get(), NewWindowSite(explorer.Get()).Get());

    // Removed after the menu was listed, so the sub-commands were made while the installation
    // could still be found and the pick itself has to notice the loss.
    sandbox_.RemoveProductKey();
    // Index 1 is the separator. About... is included, as it too reports the missing installation
    // here instead of its own text.
    for (size_t index : {0u, 2u, 3u})
    {
        SCOPED_TRACE(click.subCommands[index].title.text);
        const Invocation picked = InvokeSubCommand(click.subCommands[index].command.Get(), items.Get());
        // The pick succeeds although nothing could be started: the user learns of the failure from
        // the box, not the caller from the result.
        EXPECT_EQ(S_OK, picked.result);
        ASSERT_EQ(1u, picked.boxes.size());
        EXPECT_EQ(L"Could not locate the Lorvane installation directory", picked.boxes[0].text);
        EXPECT_EQ(L"Lorvane Dynamic Shell Menu", picked.boxes[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), picked.boxes[0].icon);
        EXPECT_EQ(explorer.Get(), picked.boxes[0].owner);
    }
    EXPECT_TRUE(application_.SettledRequests().empty());
}

// A start that fails is told for the editor as for a script, in a box the site owns.
TEST_F(ModernPick, ApplicationThatCannotStartIsToldForTheEditorAndScripts)
{
    WriteMenu(MenuItem(ItemNamed(L"Tidy").Target(L"C:\\Scripts\\tidy.lvs")));
    const ComPtr<IShellItemArray> items = ShellItemSelection({sandbox_.Folder().AddFile(L"a.txt")});
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    const ModernRightClick& click = ModernClick(root.Get(), items.Get());
    ASSERT_EQ((std::vector<std::wstring>{L"Tidy", L"-", L"Menu Editor...", L"About..."}), SubCommandTexts(click));
    const OwnerWindow explorer;
    SetSite(root.Get(), NewWindowSite(explorer.Get()).Get());

    // The installation can still be found here, but its program is gone, so it is the start that
    // fails and the box has to name the path.
    ASSERT_TRUE(::DeleteFileW(application_.Path().c_str()));
    // Tidy and Menu Editor..., the two that start the application; About... starts nothing and is
    // left out.
    for (size_t index : {0u, 2u})
    {
        SCOPED_TRACE(click.subCommands[index].title.text);
        const Invocation picked = InvokeSubCommand(click.subCommands[index].command.Get(), items.Get());
        EXPECT_EQ(S_OK, picked.result);
        ASSERT_EQ(1u, picked.boxes.size());
        const std::vector<std::wstring> lines = CrLfLines(picked.boxes[0].text);
        ASSERT_EQ(3u, lines.size()) << ::testing::PrintToString(picked.boxes[0].text);
        EXPECT_EQ(L"Could not start " + application_.Path(), lines[0]);
        // The last line's wording is left open; it just must not be empty.
        EXPECT_FALSE(lines[2].empty());
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), picked.boxes[0].icon);
        EXPECT_EQ(explorer.Get(), picked.boxes[0].owner);
    }
}
}
