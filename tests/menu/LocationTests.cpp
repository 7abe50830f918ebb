// Where the definition file is looked for, which copy wins, and when the build
// gives up; and the COM apartment the build opens for the DOM.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/DefinitionFixture.h"
#include "support/FakeDom.h"
#include "shellhost/DataObjects.h"
#include "support/CaseBuilder.h"
#include "support/Server.h"
#include "support/Thread.h"
#include "win/FileBytes.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
const std::string kRoaming = MenuFile(MenuItem("Roaming"));
const std::string kLocal = MenuFile(MenuItem("Local"));
const std::string kInstalled = MenuFile(MenuItem("Installed"));
const std::string kIllFormed = "<?xml version='1.0'?>\n<menu>\n  <menuItem><name>Broken</name>\n";
const std::string kNoChildren = "<?xml version='1.0'?>\n<menu/>\n";

class DefinitionLocations : public DefinitionTest
{
};

TEST_F(DefinitionLocations, FirstCopyThatLoadsWinsAndTheBuildGivesUpWithoutOne)
{
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& With(DefinitionCopies value) { return Set(&Case::copies, std::move(value)); }
        Case& Expected(std::vector<std::wstring> value) { return Set(&Case::expected, std::move(value)); }

        const char* description;
        DefinitionCopies copies;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        Case("copies everywhere: only the roaming one is read")
            .With(DefinitionCopies().Roaming(kRoaming).Local(kLocal).Installed(kInstalled).ProductKey())
            .Expected(PopupWith({L"Roaming"})),
        Case("ill-formed roaming copy falls to the local one")
            .With(DefinitionCopies().Roaming(kIllFormed).Local(kLocal).Installed(kInstalled).ProductKey())
            .Expected(PopupWith({L"Local"})),
        Case("no roaming copy: the local one")
            .With(DefinitionCopies().Local(kLocal).Installed(kInstalled).ProductKey())
            .Expected(PopupWith({L"Local"})),
        Case("a per-user copy needs no product key")
            .With(DefinitionCopies().Local(kLocal))
            .Expected(PopupWith({L"Local"})),
        Case("no per-user copy: the installed one")
            .With(DefinitionCopies().Installed(kInstalled).ProductKey())
            .Expected(PopupWith({L"Installed"})),
        Case("ill-formed per-user copies: the installed one")
            .With(DefinitionCopies().Roaming(kIllFormed).Local(kIllFormed).Installed(kInstalled).ProductKey())
            .Expected(PopupWith({L"Installed"})),
        Case("no per-user copy, product key missing: empty popup").With(DefinitionCopies().Installed(kInstalled)),
        Case("ill-formed roaming copy, product key missing: empty popup").With(DefinitionCopies().Roaming(kIllFormed)),
        Case("product key but no installed copy: fixed entries only")
            .With(DefinitionCopies().ProductKey())
            .Expected(PopupWith({})),
        Case("nothing loads anywhere: fixed entries only")
            .With(DefinitionCopies().Roaming(kIllFormed).Local(kIllFormed).Installed(kIllFormed).ProductKey())
            .Expected(PopupWith({})),
        Case("roaming root without children beats local entries")
            .With(DefinitionCopies().Roaming(kNoChildren).Local(kLocal).Installed(kInstalled).ProductKey())
            .Expected(PopupWith({})),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        Sandbox world;
        c.copies.WriteInto(world);

        RightClick click = ClickAnyFile();
        ASSERT_LE(2u, click.shellItems.size());
        EXPECT_EQ(L"Lorvane", click.shellItems[1].text);
        EXPECT_EQ(c.expected, Shape(click));
        ExpectNumbering(click, 100);
    }
}

TEST_F(DefinitionLocations, FolderPathTooLongToJoinIsSkippedNeverCut)
{
    // The joined path is the folder plus 40 characters; a 260-character path does
    // not fit the buffer together with its terminator.
    struct Case
    {
        size_t folderLength;
        std::wstring expected;
    };
    const auto roamingFolderOf = [](size_t folderLength, std::wstring expected) {
        return Case{folderLength, std::move(expected)};
    };
    for (const Case& c : {roamingFolderOf(219, L"Roaming"), roamingFolderOf(220, L"Local")})
    {
        SCOPED_TRACE(c.folderLength);
        Sandbox world;
        std::wstring folder = world.Folder() / L"r";
        while (folder.size() < c.folderLength)
            folder += folder.size() % 50 == 0 ? L'\\' : L'd';
        ASSERT_EQ(c.folderLength, folder.size());
        CreateFolders(folder);
        RedirectRoamingFolder(folder);

        const std::wstring roaming = DefinitionBelow(folder);
        if (roaming.size() < MAX_PATH)
            Sandbox::WriteDefinition(roaming, MenuFile(MenuItem("Roaming")));
        else  // what the path cut to the buffer would name
            Sandbox::WriteDefinition(roaming.substr(0, MAX_PATH - 1), MenuFile(MenuItem("Cut")));
        Sandbox::WriteDefinition(world.LocalDefinition(), kLocal);

        EXPECT_EQ(PopupWith({c.expected}), Shape(ClickAnyFile()));
    }
}

TEST_F(DefinitionLocations, FolderNamesThatLookLikeUrlEscapesAreReadAsSpelt)
{
    // Read as a URL, "p%41ul" names "pAul" and "100%25 sure" names "100% sure": a
    // copy below the decoded name tells which file was read.
    struct Name
    {
        const wchar_t* spelt;
        const wchar_t* decoded; // null where decoding changes nothing
    };
    const auto decodedAs = [](const wchar_t* spelt, const wchar_t* decoded) { return Name{spelt, decoded}; };
    const Name names[] = {decodedAs(L"p%41ul", L"pAul"), decodedAs(L"100%25 sure", L"100% sure"),
                          decodedAs(L"c#dev", nullptr)};
    enum class Place
    {
        Roaming,
        Local,
        Installed,
    };
    for (const Name& name : names)
    {
        for (Place place : {Place::Roaming, Place::Local, Place::Installed})
        {
            SCOPED_TRACE(ToUtf8(name.spelt) + " at place " + std::to_string(static_cast<int>(place)));
            Sandbox world;
            const std::wstring folder = world.Folder() / name.spelt + L"\\AppData";
            const auto copyBelow = [place](const std::wstring& appData) {
                return place == Place::Installed ? appData + L"\\ShellMenu.xml" : DefinitionBelow(appData);
            };
            switch (place)
            {
            case Place::Roaming:
                RedirectRoamingFolder(folder);
                break;
            case Place::Local:
                ASSERT_EQ(ERROR_SUCCESS, WriteShellFolder(L"Local AppData", folder));
                break;
            case Place::Installed:
                world.SetInstallLocation(folder);
                break;
            }
            Sandbox::WriteDefinition(copyBelow(folder), MenuFile(MenuItem("As spelt")));
            if (name.decoded)
                Sandbox::WriteDefinition(copyBelow(world.Folder() / name.decoded + L"\\AppData"),
                                         MenuFile(MenuItem("Decoded")));

            EXPECT_EQ(PopupWith({L"As spelt"}), Shape(ClickAnyFile()));
        }
    }
}

// An editor keeps the file it shows open for writing, sharing reading and writing.
KernelHandle HoldOpenAsAnEditorDoes(const std::wstring& path)
{
    return KernelHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST_F(DefinitionLocations, CopyThatAnEditorHoldsOpenIsStillRead)
{
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& With(DefinitionCopies value) { return Set(&Case::copies, std::move(value)); }
        Case& Held(std::wstring (Sandbox::*copy)() const) { return Set(&Case::held, copy); }
        Case& Expected(std::wstring value) { return Set(&Case::expected, std::move(value)); }

        const char* description;
        DefinitionCopies copies;
        std::wstring (Sandbox::*held)() const = nullptr;
        std::wstring expected;
    };
    const Case cases[] = {
        Case("roaming copy held")
            .With(DefinitionCopies().Roaming(kRoaming).Local(kLocal).Installed(kInstalled).ProductKey())
            .Held(&Sandbox::RoamingDefinition)
            .Expected(L"Roaming"),
        Case("local copy held")
            .With(DefinitionCopies().Local(kLocal).Installed(kInstalled).ProductKey())
            .Held(&Sandbox::LocalDefinition)
            .Expected(L"Local"),
        Case("installed copy held")
            .With(DefinitionCopies().Installed(kInstalled).ProductKey())
            .Held(&Sandbox::InstalledDefinition)
            .Expected(L"Installed"),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        Sandbox world;
        c.copies.WriteInto(world);
        const KernelHandle editor = HoldOpenAsAnEditorDoes((world.*c.held)());
        ASSERT_TRUE(editor);
        EXPECT_EQ(PopupWith({c.expected}), Shape(ClickAnyFile()));
    }
}

// An editor saves by writing a file beside the copy and renaming it over the copy,
// again and again while right-clicks go on. Each right-click reads the copy as it was
// before or after a save; none misses it.
TEST_F(DefinitionLocations, CopyBeingReplacedGivesTheOldOrTheNewMenu)
{
    // A right-click meets a rename at the moment it opens the copy once in a hundred
    // or so, where the open shares no deletion.
    constexpr int kClicks = 1000;
    constexpr int kMostSaves = 100000;
    constexpr int kAttemptsPerSave = 1000;
    const std::string kOld = MenuFile(MenuItem("Old"));
    const std::string kNew = MenuFile(MenuItem("New"));
    const std::wstring copy = sandbox.RoamingDefinition();
    const std::wstring saved = copy + L".saving";
    WriteRoaming(kOld);
    // Where the roaming copy were missed, the local one would show.
    WriteLocal(kLocal);

    std::atomic<bool> clicking{true};
    int saves = 0;
    Thread editor([&] {
        while (clicking && saves < kMostSaves)
        {
            WriteFileBytes(saved, saves % 2 == 0 ? kNew : kOld);
            // While a right-click has the copy open, the rename may have to wait for it.
            for (int attempt = 0; attempt < kAttemptsPerSave; ++attempt)
            {
                if (::MoveFileExW(saved.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING))
                {
                    ++saves;
                    break;
                }
                ::Sleep(0);
            }
        }
    });
    const std::vector<std::wstring> before = PopupWith({L"Old"});
    const std::vector<std::wstring> after = PopupWith({L"New"});
    for (int click = 0; click < kClicks; ++click)
    {
        const std::vector<std::wstring> shape = Shape(ClickAnyFile());
        if (shape != before && shape != after)
            ADD_FAILURE() << "right-click " << click << " during the saves shows " << ::testing::PrintToString(shape);
    }
    clicking = false;
    editor.Join();
    EXPECT_GT(saves, 0);
}

// An editor that saves just as a right-click parses the copy renames its saved file
// over the copy. The copy is held open only while its bytes are read, never while the
// DOM parses them, so that the rename is not refused then.
TEST_F(DefinitionLocations, SaveThatRenamesOverTheCopyDuringItsParseIsNotRefused)
{
    const std::string kSaved = MenuFile(MenuItem("Saved"));
    const std::wstring copy = sandbox.RoamingDefinition();
    const std::wstring saved = copy + L".saving";
    WriteRoaming(kRoaming);
    WriteFileBytes(saved, kSaved);
    FakeDomClass fake(Element(L"menu", {Element(L"menuItem", {TextElement(L"name", L"Parsed")})}));
    ASSERT_TRUE(fake.Registered());
    DWORD renameError = ERROR_SUCCESS;
    fake.duringLoad = [&] {
        if (!::MoveFileExW(saved.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING))
            renameError = ::GetLastError();
    };

    EXPECT_EQ(PopupWith({L"Parsed"}), Shape(ClickAnyFile()));
    EXPECT_EQ(std::vector<std::wstring>{FromUtf8(kRoaming)}, fake.loadedPaths) << "the copy as it was";
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), renameError) << "the save was refused";
    EXPECT_EQ(kSaved, ReadFileBytes(copy));
}

TEST_F(DefinitionLocations, RoamingFolderThatCannotBeNamedEndsTheBuild)
{
    RedirectRoamingFolder(sandbox.Folder() / L"does not exist");
    WriteLocal(kLocal);
    WriteInstalled(kInstalled);
    RightClick click = ClickAnyFile();
    EXPECT_EQ(std::vector<std::wstring>{}, Shape(click));
    EXPECT_EQ(2u, click.IdsUsed());
}

// Runs one right-click on a thread of its own, in the apartment `prepare` leaves it
// in, and reports whether the thread could enter the multithreaded apartment after.
struct ThreadClick
{
    RightClick click;
    HRESULT laterMultithreaded = E_FAIL;
};

template <class Prepare>
ThreadClick ClickOnThread(const std::wstring& item, Prepare prepare)
{
    ThreadClick result;
    Thread thread([&] {
        const bool initialized = prepare();
        // A hand-made data object: the shell's own needs COM on this thread.
        auto handler = NewHandler(DropListSelection({item}).Get());
        if (handler)
            result.click = QueryMenu(handler.Get());
        handler.Reset();
        if (initialized)
            ::CoUninitialize();
        result.laterMultithreaded = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(result.laterMultithreaded))
            ::CoUninitialize();
    });
    thread.Join();
    return result;
}

TEST_F(DefinitionLocations, ThreadWithoutComGetsAnApartmentForTheBuildAndLosesItAfter)
{
    WriteRoaming(kRoaming);
    ThreadClick result = ClickOnThread(File(L"a.txt"), [] { return false; });
    EXPECT_EQ(PopupWith({L"Roaming"}), Shape(result.click));
    // Had the build left its apartment open, the thread would still be in it.
    EXPECT_EQ(S_OK, result.laterMultithreaded);
}

TEST_F(DefinitionLocations, MultithreadedCallerGetsAnEmptyPopup)
{
    WriteRoaming(kRoaming);
    ThreadClick result =
        ClickOnThread(File(L"a.txt"), [] { return SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)); });
    EXPECT_EQ(std::vector<std::wstring>{}, Shape(result.click));
    EXPECT_EQ(2u, result.click.IdsUsed());
}

TEST_F(DefinitionLocations, CallerApartmentSurvivesTheBuild)
{
    WriteRoaming(kRoaming);
    EXPECT_EQ(PopupWith({L"Roaming"}), Shape(ClickAnyFile()));
    // The test thread is still in the apartment it entered at start-up.
    const HRESULT again = ::CoInitialize(nullptr);
    EXPECT_EQ(S_FALSE, again);
    if (SUCCEEDED(again))
        ::CoUninitialize();
}
}
