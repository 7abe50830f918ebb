// Picking a definition entry: the request Lorvane.exe receives and the file list
// it reads, and the entries that have no action.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "support/EnvironmentOverride.h"
#include "support/Invocation.h"
#include "support/Sandbox.h"
#include "support/Server.h"
#include "support/StandIn.h"

namespace
{
constexpr wchar_t kFileListSwitch[] = L"/fileList \"";

std::wstring Parameters(const std::wstring& target, const std::wstring& arguments, const std::wstring& list)
{
    return L"/runScript \"" + target + L"\" /scriptArguments \"" + arguments + L"\" /fileList \"" + list +
           L"\" /deleteFileList";
}

std::wstring TemporaryDirectory()
{
    wchar_t directory[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, directory);
    return directory;
}

class ScriptRunTest : public ::testing::Test
{
protected:
    ScriptRunTest() : application_(sandbox_) {}

    void WriteMenu(const std::string& entries)
    {
        Sandbox::WriteDefinition(sandbox_.RoamingDefinition(), MenuFile(entries));
    }

    // A handler for exactly these paths, in this order, with its popup built.
    ComPtr<IContextMenu> Handler(const std::vector<std::wstring>& paths)
    {
        auto handler = NewHandler(DropListSelection(paths).Get());
        menus_.push_back(QueryMenu(handler.Get()));
        return handler;
    }

    std::vector<std::wstring> PopupTexts() const { return MenuTexts(menus_.back().popup); }

    // Picks an offset that starts a script run and gives the request that arrived.
    StandInRequest Pick(IContextMenu* handler, UINT offset)
    {
        const size_t before = application_.Requests().size();
        Invocation picked = InvokeOffset(handler, offset);
        EXPECT_EQ(S_OK, picked.result);
        EXPECT_TRUE(picked.boxes.empty());
        const auto requests = application_.WaitForRequests(before + 1);
        return requests.size() > before ? requests[before] : StandInRequest{};
    }

    // The file list named in a request: the value of its last /fileList switch.
    static std::wstring ListPathOf(const StandInRequest& request)
    {
        const size_t start = request.commandLine.rfind(kFileListSwitch);
        if (start == std::wstring::npos)
            return {};
        const size_t value = start + ::lstrlenW(kFileListSwitch);
        return request.commandLine.substr(value, request.commandLine.find(L'"', value) - value);
    }

    std::wstring CommandLineFor(const std::wstring& target, const std::wstring& arguments,
                                const StandInRequest& request) const
    {
        return application_.CommandLineFor(Parameters(target, arguments, ListPathOf(request)));
    }

    Sandbox sandbox_;
    StandInApplication application_;
    std::vector<RightClick> menus_;
};

TEST_F(ScriptRunTest, RequestNamesScriptArgumentsAndTheListOfTheSelection)
{
    WriteMenu(MenuItem({L"Tidy", L"C:\\Scripts\\tidy.lvs", L"--level 2", L"Tidies up"}));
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
    WriteMenu(MenuItem({L"Report", L"C:\\Scripts\\report.lvs", L"", L""}));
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

    struct Case
    {
        MenuItemText item;
        std::wstring expectedTarget;
    };
    const Case cases[] = {
        {{L"Resize", L"%LV_SCRIPTS%\\resize.lvs", L"%LV_SCRIPTS% %USERNAME% 800", L""},
         L"C:\\Lorvane Scripts\\resize.lvs"},
        // Longer than a path once expanded, and still whole.
        {{L"Deep", L"%LV_LONG_SCRIPTS%\\deep.lvs", L"", L""}, longFolder + L"\\deep.lvs"},
        {{L"Unset", L"%LV_NOT_SET%\\x.lvs", L"say \"hi\" & <go> 100%", L""}, L"%LV_NOT_SET%\\x.lvs"},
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
    WriteMenu(MenuItem({L"Count", L"C:\\Scripts\\count.lvs", L"", L""}));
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
    WriteMenu(MenuItem({L"Long", L"C:\\Scripts\\long.lvs", arguments, L""}));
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
                                    Parameters(target, L"", std::wstring(longestList, L'x')).size();
    // The longest command line a process takes is 32,766 characters and its null.
    const std::wstring fits(32766 - withoutArguments, L'f');
    const std::wstring tooLong(32767 - withoutArguments + (longestList - shortestList), L't');

    WriteMenu(MenuItem({L"Fits", target, fits, L""}) + MenuItem({L"Too long", target, tooLong, L""}));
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
    WriteMenu(MenuItem({L"Tidy", L"C:\\Scripts\\tidy.lvs", L"", L""}));
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    struct Case
    {
        const char* name;
        std::wstring temp;
    };
    const Case cases[] = {
        {"temporary directory missing", sandbox_.Folder() / L"missing"},
        {"temporary directory longer than a path", sandbox_.Folder() / std::wstring(300, L'd')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnvironmentOverride temp(L"TMP", c.temp.c_str());
        Invocation picked = InvokeOffset(handler.Get(), 0);
        EXPECT_EQ(S_OK, picked.result);
        ASSERT_EQ(1u, picked.boxes.size());
        EXPECT_EQ(L"Could not write the list of selected items to the temporary folder",
                  Lines(picked.boxes[0].text).at(0));
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), picked.boxes[0].icon);
    }
    EXPECT_TRUE(application_.SettledRequests().empty());
}

TEST_F(ScriptRunTest, AStartThatFailsIsToldAndLeavesNoList)
{
    const std::wstring lists = sandbox_.Folder().AddFolder(L"lists");
    EnvironmentOverride temp(L"TMP", lists.c_str());
    WriteMenu(MenuItem({L"Tidy", L"C:\\Scripts\\tidy.lvs", L"", L""}));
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
        const std::vector<std::wstring> lines = Lines(box.text);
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

// A path is created through its extended-length form, which the file functions
// take at any length.
std::wstring AddLongFile(const std::wstring& path)
{
    const std::wstring extended = L"\\\\?\\" + path;
    for (size_t slash = extended.find(L'\\', 7); slash != std::wstring::npos; slash = extended.find(L'\\', slash + 1))
        ::CreateDirectoryW(extended.substr(0, slash).c_str(), nullptr);
    HANDLE file = ::CreateFileW(extended.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, file) << "creating a file of " << path.size() << " characters";
    ::CloseHandle(file);
    return path;
}

// A path of exactly `length` characters below `folder`, in components the file
// system takes.
std::wstring PathOfLength(const std::wstring& folder, size_t length, wchar_t letter)
{
    std::wstring path = folder;
    while (path.size() + 1 < length)
        path += L"\\" + std::wstring(std::min<size_t>(length - path.size() - 1, 200), letter);
    return path;
}

TEST_F(ScriptRunTest, PathsBeyondMaxPathAreTakenWholeAndJudgedByWhatTheyName)
{
    WriteMenu("<menuItem><name>Shred files</name><target>C:\\Scripts\\shred.lvs</target>"
              "<scope>Files</scope></menuItem>\n"
              "<menuItem><name>Delete folder tree</name><target>C:\\Scripts\\tree.lvs</target>"
              "<scope>Directories</scope></menuItem>\n");
    const std::wstring base = sandbox_.Folder().Path();
    // A 259-character folder: the old cut of a longer path inside it named the folder.
    const std::wstring folder259 = PathOfLength(base + L"\\f", 259, L'f');
    const std::wstring file259 = PathOfLength(base + L"\\g", 259, L'g');

    struct Case
    {
        const char* name;
        std::wstring selected;
        std::wstring alsoPresent;  // an item the cut path would have named
    };
    const Case cases[] = {
        {"299 characters inside a 259-character folder", folder259 + L"\\" + std::wstring(39, L'x'), folder259},
        {"cut path names another file", file259 + L"-longer.txt", file259},
        {"exactly the old limit", PathOfLength(base + L"\\h", 259, L'h'), L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.alsoPresent.empty() && c.alsoPresent != folder259)
            AddLongFile(c.alsoPresent);
        AddLongFile(c.selected);

        auto handler = Handler({c.selected});
        ASSERT_EQ((std::vector<std::wstring>{L"Shred files", L"-", L"Menu Editor...", L"About..."}), PopupTexts());
        const StandInRequest request = Pick(handler.Get(), 0);
        EXPECT_EQ(FileListBytes(&c.selected, 1), request.fileList);
    }
}

TEST_F(ScriptRunTest, ASecondInitializeReplacesTheSelection)
{
    WriteMenu("<menuItem><name>Merge files</name><target>C:\\Scripts\\merge.lvs</target>"
              "<scope min=\"2\">Files</scope></menuItem>\n"
              "<menuItem><name>Single file only</name><target>C:\\Scripts\\one.lvs</target>"
              "<scope max=\"1\">Files</scope></menuItem>\n");
    const std::wstring first = sandbox_.Folder().AddFile(L"first.txt");
    const std::wstring second = sandbox_.Folder().AddFile(L"second.txt");
    auto handler = NewHandler(DropListSelection({first}).Get());
    ComPtr<IShellExtInit> init;
    ASSERT_EQ(S_OK, handler->QueryInterface(IID_IShellExtInit, init.PutVoid()));
    ASSERT_EQ(S_OK, init->Initialize(nullptr, DropListSelection({second}).Get(), nullptr));
    menus_.push_back(QueryMenu(handler.Get()));

    ASSERT_EQ((std::vector<std::wstring>{L"Single file only", L"-", L"Menu Editor...", L"About..."}), PopupTexts());
    const StandInRequest request = Pick(handler.Get(), 0);
    EXPECT_EQ(FileListBytes(&second, 1), request.fileList);
}

TEST_F(ScriptRunTest, OffsetsMeanThePopupBuiltLast)
{
    WriteMenu("<menuItem><name>Single file script</name><target>C:\\Scripts\\single-file-script.lvs</target>"
              "<help>One file</help><scope max=\"1\">Files</scope></menuItem>\n"
              "<menuItem><name>Any selection</name><target>C:\\Scripts\\any.lvs</target>"
              "<help>Anything</help><scope>All</scope></menuItem>\n");
    const std::wstring folder = sandbox_.Folder().AddFolder(L"Docs");
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    ASSERT_EQ((std::vector<std::wstring>{L"Single file script", L"Any selection", L"-", L"Menu Editor...",
                                         L"About..."}),
              PopupTexts());

    // The same object, a folder selected now, and another id range.
    ComPtr<IShellExtInit> init;
    ASSERT_EQ(S_OK, handler->QueryInterface(IID_IShellExtInit, init.PutVoid()));
    ASSERT_EQ(S_OK, init->Initialize(nullptr, DropListSelection({folder}).Get(), nullptr));
    QueryOptions options;
    options.idCmdFirst = 900;
    menus_.push_back(QueryMenu(handler.Get(), options));
    ASSERT_EQ((std::vector<std::wstring>{L"Any selection", L"-", L"Menu Editor...", L"About..."}), PopupTexts());

    const std::pair<UINT, const wchar_t*> helpLines[] = {
        {0, L"Anything"},
        {2, L"Launch the Lorvane Menu Editor Utility"},
        {3, L"About the Lorvane Dynamic Shell Menu"},
    };
    for (const auto& [offset, help] : helpLines)
    {
        wchar_t text[64] = {};
        EXPECT_EQ(S_OK, handler->GetCommandString(offset, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(text), 64));
        EXPECT_STREQ(help, text) << "offset " << offset;
    }
    wchar_t none[8] = L"same";
    EXPECT_EQ(S_OK, handler->GetCommandString(4, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(none), 8));
    EXPECT_STREQ(L"same", none);

    const StandInRequest request = Pick(handler.Get(), 0);
    EXPECT_EQ(CommandLineFor(L"C:\\Scripts\\any.lvs", L"", request), request.commandLine);
    EXPECT_EQ(FileListBytes(&folder, 1), request.fileList);
    Invocation about = InvokeOffset(handler.Get(), 3);
    ASSERT_EQ(1u, about.boxes.size());
    EXPECT_EQ(LV_ABOUT_TITLE, Lines(about.boxes[0].text).at(0));
    EXPECT_EQ(E_INVALIDARG, InvokeOffset(handler.Get(), 4).result);
}

TEST_F(ScriptRunTest, EntriesWithoutTargetHaveNoAction)
{
    WriteMenu(MenuItem({L"Run", L"C:\\Scripts\\run.lvs", L"", L""}) + Separator() +
              "<menuItem><name>No target</name></menuItem>\n" + MenuItem({L"Empty target", L"", L"x", L""}));
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    ASSERT_EQ((std::vector<std::wstring>{L"Run", L"-", L"No target", L"Empty target", L"-", L"Menu Editor...",
                                         L"About..."}),
              PopupTexts());

    // The definition separator, the two entries without target, the separator
    // before the fixed entries, and one past everything.
    for (UINT offset : {1u, 2u, 3u, 4u, 7u, 0xFFFFu})
    {
        SCOPED_TRACE(offset);
        Invocation picked = InvokeOffset(handler.Get(), offset);
        EXPECT_EQ(E_INVALIDARG, picked.result);
        EXPECT_TRUE(picked.boxes.empty());
    }
    EXPECT_TRUE(application_.SettledRequests().empty());

    // The fixed entries sit behind the separator.
    Invocation about = InvokeOffset(handler.Get(), 6);
    EXPECT_EQ(S_OK, about.result);
    ASSERT_EQ(1u, about.boxes.size());
    EXPECT_EQ(LV_ABOUT_TITLE, Lines(about.boxes[0].text).at(0));

    EXPECT_EQ(S_OK, InvokeOffset(handler.Get(), 5).result);
    const auto requests = application_.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(application_.CommandLineFor(
                  L"/utility \"KestraneSoftware.Lorvane.Modules.MenuEditor.MenuEditorUtility\""),
              requests[0].commandLine);
}

TEST_F(ScriptRunTest, HelpLinesOfDefinitionEntries)
{
    WriteMenu(MenuItem({L"Run", L"C:\\Scripts\\run.lvs", L"", L"Runs the tidy script"}) + Separator() +
              "<menuItem><name>No help</name><target>C:\\x.lvs</target></menuItem>\n" +
              MenuItem({L"Empty help", L"C:\\x.lvs", L"", L""}) +
              MenuItem({L"Japanese", L"C:\\x.lvs", L"", L"\x65E5\x672C\x8A9E caf\x00E9"}));
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    ASSERT_EQ(8u, PopupTexts().size());

    wchar_t wide[64] = {};
    EXPECT_EQ(S_OK, handler->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 64));
    EXPECT_STREQ(L"Runs the tidy script", wide);
    EXPECT_EQ(S_OK, handler->GetCommandString(4, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 64));
    EXPECT_STREQ(L"\x65E5\x672C\x8A9E caf\x00E9", wide);
    EXPECT_EQ(S_OK, handler->GetCommandString(6, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 64));
    EXPECT_STREQ(L"Launch the Lorvane Menu Editor Utility", wide);
    EXPECT_EQ(S_OK, handler->GetCommandString(7, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 64));
    EXPECT_STREQ(L"About the Lorvane Dynamic Shell Menu", wide);

    // The separator, no help element, empty help, the fixed entries' separator, one past all.
    for (UINT offset : {1u, 2u, 3u, 5u, 8u})
        for (UINT type : {UINT{GCS_HELPTEXTW}, UINT{GCS_HELPTEXTA}})
        {
            SCOPED_TRACE(::testing::Message() << "offset " << offset << ", type " << type);
            char buffer[64];
            std::memset(buffer, 0x5A, sizeof(buffer));
            EXPECT_EQ(S_OK, handler->GetCommandString(offset, type, nullptr, buffer, 32));
            EXPECT_EQ(std::string(64, '\x5A'), std::string(buffer, 64));
        }

    // Characters the ANSI code page lacks become its substitute.
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the narrow help line is checked in code page 1252, this is " << ::GetACP();
    char narrow[64] = {};
    EXPECT_EQ(S_OK, handler->GetCommandString(4, GCS_HELPTEXTA, nullptr, narrow, 64));
    EXPECT_STREQ("??? caf\xE9", narrow);
}
}
