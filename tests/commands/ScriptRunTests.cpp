// Picking a definition entry: the request Lorvane.exe receives, the file list it
// reads, and the requests that are refused.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "support/EnvironmentOverride.h"
#include "support/Invocation.h"
#include "support/PickFixtures.h"
#include "support/Sandbox.h"
#include "support/StandIn.h"

namespace
{
std::wstring TemporaryDirectory()
{
    wchar_t directory[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, directory);
    return directory;
}

TEST_F(ScriptRunTest, RequestNamesScriptArgumentsAndTheListOfTheSelection)
{
    WriteMenu(MenuItem(ItemNamed(L"Tidy").Target(L"C:\\Scripts\\tidy.lvs").Arguments(L"--level 2").Help(L"Tidies up")));
    // Names outside any ANSI code page travel as their UTF-16 code units.
    const std::wstring paths[] = {
        sandbox_.Folder().AddFile(L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1.txt"),
        sandbox_.Folder().AddFolder(L"\x65E5\x672C\x8A9E"),
        sandbox_.Folder().AddFile(L"\x041E\x0442\x0447\x0451\x0442 \xD83D\xDCC4.doc"),
    };
    auto handler = Handler({paths[0], paths[1], paths[2]});
    ASSERT_EQ((std::vector<std::wstring>{L"Tidy", L"-", L"Menu Editor...", L"About..."}), PopupTexts());

    const StandInRequest request = Pick(handler.Get(), 0);
    EXPECT_EQ(CommandLineFor(L"C:\\Scripts\\tidy.lvs", L"--level 2", request), request.commandLine);
    ASSERT_TRUE(request.hasFileList);
    EXPECT_EQ(FileListBytes(paths, 3), request.fileList);

    // A fresh file in the temporary directory, closed: the application could delete it.
    const std::wstring list = ListPathOf(request);
    const std::wstring temp = TemporaryDirectory();
    EXPECT_EQ(temp, list.substr(0, temp.size()));
    EXPECT_EQ(L"tmp", list.substr(temp.size(), 3));
    EXPECT_FALSE(PathExists(list));
}

TEST_F(ScriptRunTest, EmptySelectionStillSendsTheRequestWithAnEmptyList)
{
    WriteMenu(MenuItem(ItemNamed(L"Report").Target(L"C:\\Scripts\\report.lvs")));
    // The only item no longer exists, so it is skipped and nothing is selected.
    auto handler = Handler({sandbox_.Folder() / L"gone.txt"});
    ASSERT_EQ(L"Report", PopupTexts().at(0));

    const StandInRequest request = Pick(handler.Get(), 0);
    EXPECT_EQ(CommandLineFor(L"C:\\Scripts\\report.lvs", L"", request), request.commandLine);
    ASSERT_TRUE(request.hasFileList);
    EXPECT_EQ("", request.fileList);
}

TEST_F(ScriptRunTest, TargetIsExpandedAndArgumentsAreNot)
{
    const std::wstring longFolder = L"C:\\" + std::wstring(300, L'L');
    EnvironmentOverride scripts(L"LV_SCRIPTS", L"C:\\Lorvane Scripts");
    EnvironmentOverride longScripts(L"LV_LONG_SCRIPTS", longFolder.c_str());
    EnvironmentOverride unset(L"LV_NOT_SET", nullptr);

    // An entry, and the target the application is asked to run for it.
    struct Case
    {
        MenuItemText item;
        std::wstring expectedTarget;
    };
    const auto expanding = [](const MenuItemText& item, std::wstring target) { return Case{item, std::move(target)}; };
    const Case cases[] = {
        expanding(ItemNamed(L"Resize").Target(L"%LV_SCRIPTS%\\resize.lvs").Arguments(L"%LV_SCRIPTS% %USERNAME% 800"),
                  L"C:\\Lorvane Scripts\\resize.lvs"),
        // Longer than a path once expanded, and still whole.
        expanding(ItemNamed(L"Deep").Target(L"%LV_LONG_SCRIPTS%\\deep.lvs"), longFolder + L"\\deep.lvs"),
        expanding(ItemNamed(L"Unset").Target(L"%LV_NOT_SET%\\x.lvs").Arguments(L"say \"hi\" & <go> 100%"),
                  L"%LV_NOT_SET%\\x.lvs"),
    };
    std::string entries;
    for (const Case& c : cases)
        entries += MenuItem(c.item);
    WriteMenu(entries);
    const std::wstring file = sandbox_.Folder().AddFile(L"photo.jpg");
    auto handler = Handler({file});

    for (UINT offset = 0; offset < sizeof(cases) / sizeof(cases[0]); ++offset)
    {
        const Case& c = cases[offset];
        SCOPED_TRACE(c.item.name);
        const StandInRequest request = Pick(handler.Get(), offset);
        EXPECT_EQ(CommandLineFor(c.expectedTarget, c.item.arguments, request), request.commandLine);
        EXPECT_EQ(FileListBytes(&file, 1), request.fileList);
    }
}

TEST_F(ScriptRunTest, EveryPickWritesANewList)
{
    WriteMenu(MenuItem(ItemNamed(L"Count").Target(L"C:\\Scripts\\count.lvs")));
    const std::wstring files[] = {sandbox_.Folder().AddFile(L"one.txt"), sandbox_.Folder().AddFile(L"two.txt")};
    auto handler = Handler({files[0], files[1]});

    const StandInRequest first = Pick(handler.Get(), 0);
    const StandInRequest second = Pick(handler.Get(), 0);
    EXPECT_NE(ListPathOf(first), ListPathOf(second));
    EXPECT_EQ(FileListBytes(files, 2), first.fileList);
    EXPECT_EQ(FileListBytes(files, 2), second.fileList);
    EXPECT_EQ(CommandLineFor(L"C:\\Scripts\\count.lvs", L"", second), second.commandLine);
}

TEST_F(ScriptRunTest, LongArgumentsArriveWhole)
{
    std::wstring arguments;
    while (arguments.size() < 2000)
        arguments += L"--option" + std::to_wstring(arguments.size()) + L" ";
    arguments.resize(2000);
    WriteMenu(MenuItem(ItemNamed(L"Long").Target(L"C:\\Scripts\\long.lvs").Arguments(arguments)));
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});

    const StandInRequest request = Pick(handler.Get(), 0);
    EXPECT_EQ(CommandLineFor(L"C:\\Scripts\\long.lvs", arguments, request), request.commandLine);
}

TEST_F(ScriptRunTest, ARequestBeyondTheCommandLineLimitIsRefusedWhole)
{
    // A temporary directory of the case's own, to see that no list stays behind.
    const std::wstring lists = sandbox_.Folder().AddFolder(L"lists");
    EnvironmentOverride temp(L"TMP", lists.c_str());
    const std::wstring target = L"C:\\Scripts\\limit.lvs";

    // The list is named "tmp" + up to four hex digits + ".tmp".
    const size_t longestList = TemporaryDirectory().size() + 11;
    const size_t shortestList = longestList - 3;
    const size_t withoutArguments = 1 + application_.Path().size() + 2 +
                                    ExpectedRunParameters(target, L"", std::wstring(longestList, L'x')).size();
    // The longest command line a process takes is 32,766 characters and its null.
    const std::wstring fits(32766 - withoutArguments, L'f');
    const std::wstring tooLong(32767 - withoutArguments + (longestList - shortestList), L't');

    WriteMenu(MenuItem(ItemNamed(L"Fits").Target(target).Arguments(fits)) +
              MenuItem(ItemNamed(L"Too long").Target(target).Arguments(tooLong)));
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    ASSERT_EQ(L"Too long", PopupTexts().at(1));

    const StandInRequest request = Pick(handler.Get(), 0);
    EXPECT_EQ(CommandLineFor(target, fits, request), request.commandLine);
    EXPECT_GE(request.commandLine.size(), 32766u - (longestList - shortestList));
    EXPECT_LE(request.commandLine.size(), 32766u);

    Invocation refused = InvokeOffset(handler.Get(), 1);
    EXPECT_EQ(S_OK, refused.result);
    ASSERT_EQ(1u, refused.boxes.size());
    EXPECT_EQ(L"Could not start the script: its command line would be longer than 32766 characters",
              refused.boxes[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), refused.boxes[0].icon);
    EXPECT_EQ(1u, application_.SettledRequests().size());
    EXPECT_TRUE(FolderContents(lists).empty());
}

TEST_F(ScriptRunTest, NoCompleteListNoRequest)
{
    WriteMenu(MenuItem(ItemNamed(L"Tidy").Target(L"C:\\Scripts\\tidy.lvs")));
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    // The temporary directory a case names.
    struct Case
    {
        const char* name;
        std::wstring temp;
    };
    const auto withTemp = [](const char* name, std::wstring temp) { return Case{name, std::move(temp)}; };
    const Case cases[] = {
        withTemp("temporary directory missing", sandbox_.Folder() / L"missing"),
        withTemp("temporary directory longer than a path", sandbox_.Folder() / std::wstring(300, L'd')),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnvironmentOverride temp(L"TMP", c.temp.c_str());
        Invocation picked = InvokeOffset(handler.Get(), 0);
        EXPECT_EQ(S_OK, picked.result);
        ASSERT_EQ(1u, picked.boxes.size());
        EXPECT_EQ(L"Could not write the list of selected items to the temporary folder",
                  CrLfLines(picked.boxes[0].text).at(0));
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), picked.boxes[0].icon);
    }
    EXPECT_TRUE(application_.SettledRequests().empty());
}

TEST_F(ScriptRunTest, AStartThatFailsIsToldAndLeavesNoList)
{
    const std::wstring lists = sandbox_.Folder().AddFolder(L"lists");
    EnvironmentOverride temp(L"TMP", lists.c_str());
    WriteMenu(MenuItem(ItemNamed(L"Tidy").Target(L"C:\\Scripts\\tidy.lvs")));
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    ASSERT_TRUE(::DeleteFileW(application_.Path().c_str()));

    OwnerWindow owner;
    for (int pick = 0; pick < 2; ++pick)
    {
        Invocation picked = InvokeOffset(handler.Get(), 0, owner.Get());
        EXPECT_EQ(S_OK, picked.result);
        ASSERT_EQ(1u, picked.boxes.size());
        const SeenMessageBox& box = picked.boxes[0];
        EXPECT_EQ(L"Lorvane Dynamic Shell Menu", box.caption);
        EXPECT_EQ(owner.Get(), box.owner);
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), box.icon);
        const std::vector<std::wstring> lines = CrLfLines(box.text);
        ASSERT_EQ(3u, lines.size()) << ::testing::PrintToString(box.text);
        EXPECT_EQ(L"Could not start " + application_.Path(), lines[0]);
        // The system's own words for a missing file.
        EXPECT_FALSE(lines[2].empty());
        EXPECT_TRUE(FolderContents(lists).empty());
    }

    // Without a user interface the refusal is the same, only silent.
    Invocation quiet = InvokeOffset(handler.Get(), 0, owner.Get(), CMIC_MASK_FLAG_NO_UI);
    EXPECT_EQ(S_OK, quiet.result);
    EXPECT_TRUE(quiet.boxes.empty());
    EXPECT_TRUE(FolderContents(lists).empty());
}
}
