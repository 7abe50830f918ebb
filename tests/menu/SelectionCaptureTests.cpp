// How the selection is taken from the shell's data object: what Initialize accepts,
// each Initialize's own selection, and paths taken whole, however long.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Guids.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/TempFolder.h"
#include "shellhost/WineDetection.h"
#include "support/CaseBuilder.h"
#include "support/PickFixtures.h"
#include "support/Server.h"
#include "support/StandIn.h"

namespace
{
ComPtr<IShellExtInit> NewInit()
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(S_OK, Server().GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid()));
    ComPtr<IShellExtInit> init;
    EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IShellExtInit, init.PutVoid()));
    return init;
}

// A drop list that counts the releases of what GetData hands out.
DropListOptions CountingReleases(LONG& releases)
{
    DropListOptions options;
    // The options carry the address of the caller's counter, so it must outlive the data object
    // made with them. The tests declare it first, and locals go in reverse order.
    options.releases = &releases;
    return options;
}

TEST(Selection, ShellDataObjectOfFilesAndFoldersIsAccepted)
{
    TempFolder folder;
    auto data = ShellSelection({folder.AddFile(L"a.txt"), folder.AddFile(L"b.txt"), folder.AddFolder(L"Docs")});
    ASSERT_TRUE(data);
    EXPECT_EQ(S_OK, NewInit()->Initialize(nullptr, data.Get(), nullptr));
}

TEST(Selection, DataObjectWithoutDropListIsRefusedWithoutRelease)
{
    LONG releases = 0;
    DropListOptions withoutDropList = CountingReleases(releases);
    withoutDropList.offerDropList = false;
    auto data = DropListSelection({L"C:\\windows"}, withoutDropList);
    EXPECT_EQ(E_INVALIDARG, NewInit()->Initialize(nullptr, data.Get(), nullptr));
    // No medium was handed out, so there is none to release. The handler was a temporary of the
    // line above and is gone by now, so a late release would be counted too.
    EXPECT_EQ(0, releases);
}

TEST(Selection, NullDataObjectIsRefused)
{
    EXPECT_EQ(E_INVALIDARG, NewInit()->Initialize(nullptr, nullptr, nullptr));
}

TEST(Selection, UnlockableMemoryIsRefusedAndTheMediumReleased)
{
    LONG releases = 0;
    DropListOptions nullMemory = CountingReleases(releases);
    nullMemory.nullMemory = true;
    auto data = DropListSelection({L"C:\\windows"}, nullMemory);
    EXPECT_EQ(E_INVALIDARG, NewInit()->Initialize(nullptr, data.Get(), nullptr));
    // GetData did hand out a medium, so the refusal still owes it one release: 0 would be a leak,
    // 2 a double release.
    EXPECT_EQ(1, releases);
}

TEST(Selection, EmptyDropListIsRefused)
{
    LONG releases = 0;
    auto data = DropListSelection({}, CountingReleases(releases));
    // Wine reports one path for an empty drop list and then delivers none, which
    // the handler sees as a list whose every item was skipped.
    const HRESULT expected = RunningUnderWine() ? S_OK : E_INVALIDARG;
    EXPECT_EQ(expected, NewInit()->Initialize(nullptr, data.Get(), nullptr));
    EXPECT_EQ(1, releases);
}

TEST(Selection, PathsThatNoLongerExistAreSkippedButTheCallSucceeds)
{
    TempFolder folder;
    LONG releases = 0;
    // The path is joined, but no AddFile makes the file, so the list has one item that names
    // nothing.
    auto data = DropListSelection({folder / L"gone.txt"}, CountingReleases(releases));
    EXPECT_EQ(S_OK, NewInit()->Initialize(nullptr, data.Get(), nullptr));
    EXPECT_EQ(1, releases);
}

TEST(Selection, OverlongPathThatNamesNothingIsSkipped)
{
    TempFolder folder;
    auto data = DropListSelection({folder.Path() + L"\\" + std::wstring(300, L'x')});
    EXPECT_EQ(S_OK, NewInit()->Initialize(nullptr, data.Get(), nullptr));
}

TEST_F(ScriptRunTest, ASecondInitializeReplacesTheSelection)
{
    // The scopes exclude each other: two files would show only the first entry, one file only the
    // second, so the menu tells a replaced selection from an added one.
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
    // The menu would look the same had the first file been kept instead of the second; the file
    // list tells them apart.
    EXPECT_EQ(FileListBytes(&second, 1), request.fileList);
}

// A path is created through its extended-length form, which the file functions
// take at any length.
std::wstring AddLongFile(const std::wstring& path)
{
    const std::wstring extended = L"\\\\?\\" + path;
    // Index 7 is past the prefix and the drive's root: in \\?\C:\a\b.txt the slash found first is
    // at 8, so \\?\C:\a is made and b.txt is not. For a folder that is there already the call
    // fails, which is ignored.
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
    // With a folder of 50 characters and a length of 259, the first round adds a backslash and 200
    // letters, giving 251, and the second a backslash and 7, giving 259.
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

    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* name) : name(name) {}
        Case& Selected(std::wstring value) { return Set(&Case::selected, std::move(value)); }
        Case& AlsoPresent(std::wstring value) { return Set(&Case::alsoPresent, std::move(value)); }

        const char* name;
        std::wstring selected;
        std::wstring alsoPresent; // an item the cut path would have named
    };
    // 259 + 1 + 39 is 299. Cut at 259, the first path names a folder and would show the other
    // entry; the second still names a file, so only the file list would betray the cut.
    const Case cases[] = {
        Case("299 characters inside a 259-character folder")
            .Selected(folder259 + L"\\" + std::wstring(39, L'x'))
            .AlsoPresent(folder259),
        Case("cut path names another file").Selected(file259 + L"-longer.txt").AlsoPresent(file259),
        Case("exactly the old limit").Selected(PathOfLength(base + L"\\h", 259, L'h')),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // folder259 must not be made as a file: AddLongFile makes it as a folder on the way to the
        // selected file.
        if (!c.alsoPresent.empty() && c.alsoPresent != folder259)
            AddLongFile(c.alsoPresent);
        AddLongFile(c.selected);

        auto handler = Handler({c.selected});
        ASSERT_EQ((std::vector<std::wstring>{L"Shred files", L"-", L"Menu Editor...", L"About..."}), PopupTexts());
        const StandInRequest request = Pick(handler.Get(), 0);
        EXPECT_EQ(FileListBytes(&c.selected, 1), request.fileList);
    }
}
}
