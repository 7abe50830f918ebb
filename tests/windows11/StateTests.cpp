// When the Windows 11 entry is shown: hidden exactly where the classic popup is
// empty or an item has no file-system path, and inside a classic menu, asked again
// from a thread that may wait where reading could wait on a slow drive, and the
// definition file read once per right-click.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/DefinitionFixture.h"
#include "support/FakeDom.h"
#include "shellhost/DataObjects.h"
#include "shellhost/ExplorerCommandHost.h"
#include "shellhost/ShellItems.h"
#include "support/CaseBuilder.h"
#include "support/Server.h"
#include "support/Thread.h"
#include "win/Text.h"

namespace
{
const std::string kEntries = MenuFile(MenuItem("Resize") + "  <separator/>\n" + MenuItem("Archive"));

EXPCMDSTATE StateOf(IShellItemArray* items, BOOL okToBeSlow, HRESULT expected = S_OK)
{
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    EXPCMDSTATE state = 0;
    EXPECT_EQ(expected, root ? root->GetState(items, okToBeSlow, &state) : E_FAIL);
    return state;
}

class ModernMenuState : public DefinitionTest
{
};

TEST_F(ModernMenuState, HiddenExactlyWhereTheClassicPopupIsEmpty)
{
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& With(DefinitionCopies value) { return Set(&Case::copies, std::move(value)); }
        Case& RoamingFolderMissing() { return Set(&Case::roamingFolderMissing, true); }
        Case& DocumentFails() { return Set(&Case::documentFails, true); }
        Case& Hidden() { return Set(&Case::hidden, true); }

        const char* description;
        DefinitionCopies copies;
        bool roamingFolderMissing = false;
        bool documentFails = false;
        bool hidden = false;
    };
    const Case cases[] = {
        Case("no per-user copy and no product key").Hidden(),
        Case("a roaming folder that cannot be named")
            .With(DefinitionCopies().Local(kEntries).Installed(kEntries).ProductKey())
            .RoamingFolderMissing()
            .Hidden(),
        Case("no document can be made").With(RoamingCopy(kEntries)).DocumentFails().Hidden(),
        Case("the product key without an installed copy: fixed entries").With(DefinitionCopies().ProductKey()),
        Case("a per-user copy without the product key").With(DefinitionCopies().Local(kEntries)),
        Case("no entry applies").With(RoamingCopy(MenuFile(MenuItem("Folders only", "<scope>Directories</scope>")))),
    };
    const std::vector<std::wstring> paths = {File(L"a.txt"), Folder(L"Docs")};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        Sandbox world;
        c.copies.WriteInto(world);
        if (c.roamingFolderMissing)
            RedirectRoamingFolder(world.Folder() / L"does not exist");
        std::unique_ptr<FakeDomClass> failingDom;
        if (c.documentFails)
        {
            failingDom = std::make_unique<FakeDomClass>(Element(L"menu"));
            failingDom->createResult = E_OUTOFMEMORY;
        }

        const RightClick classic = Click(paths);
        const ModernRightClick modern = RightClickModern(NewExplorerCommand().Get(), ShellItemSelection(paths).Get());
        EXPECT_EQ(S_OK, modern.stateResult);
        EXPECT_EQ(c.hidden, modern.Hidden());
        EXPECT_EQ(c.hidden, classic.popupItems.empty());
        EXPECT_EQ(Shape(classic), SubCommandTexts(modern));
        // Asked from the UI thread, the places the drive test looked up serve the search.
        const ModernRightClick fromUiThread =
            RightClickModern(NewExplorerCommand().Get(), ShellItemSelection(paths).Get(), FALSE);
        EXPECT_EQ(S_OK, fromUiThread.stateResult);
        EXPECT_EQ(Shape(classic), SubCommandTexts(fromUiThread));
    }
}

TEST_F(ModernMenuState, HiddenOnAThreadOfTheMultithreadedApartment)
{
    WriteRoaming(kEntries);
    const std::wstring path = File(L"a.txt");
    EXPCMDSTATE state = 0;
    HRESULT result = E_FAIL;
    Thread thread([&] {
        if (FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
            return;
        {
            const ComPtr<IShellItemArray> items = ShellItemSelection({path});
            const ComPtr<IExplorerCommand> root = NewExplorerCommand();
            if (items && root)
                result = root->GetState(items.Get(), TRUE, &state);
        }
        ::CoUninitialize();
    });
    thread.Join();
    EXPECT_EQ(S_OK, result);
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_HIDDEN), state);
    // The same world on this thread shows the entry.
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), StateOf(ShellItemSelection({path}).Get(), TRUE));
}

// Entries that tell how many items a menu was judged for.
const std::string kCountedEntries = MenuFile(MenuItem("Any") + MenuItem("One", "<scope min='1' max='1'/>") +
                                            MenuItem("At least two", "<scope min='2'/>"));

ItemIdList KnownFolderItem(REFKNOWNFOLDERID folder)
{
    ItemIdList item;
    EXPECT_EQ(S_OK, ::SHGetKnownFolderIDList(folder, 0, nullptr, item.Put()));
    return item;
}

ItemIdList ParsedItem(const std::wstring& path)
{
    ItemIdList item;
    EXPECT_EQ(S_OK, ParseItem(path, item));
    return item;
}

// No script can be handed an item without a file-system path, and the classic
// handler is given no drop list for it: the entry is hidden, alone or beside files.
TEST_F(ModernMenuState, HiddenWhereAnItemHasNoFileSystemPath)
{
    WriteRoaming(kCountedEntries);
    const std::wstring file = File(L"a.txt");
    std::vector<ItemIdList> computer;
    computer.push_back(KnownFolderItem(FOLDERID_ComputerFolder));
    std::vector<ItemIdList> fileAndComputer;
    fileAndComputer.push_back(ParsedItem(file));
    fileAndComputer.push_back(KnownFolderItem(FOLDERID_ComputerFolder));
    const ComPtr<IShellItemArray> shellComputer = IdListSelection(computer);
    const ComPtr<IShellItemArray> shellFileAndComputer = IdListSelection(fileAndComputer);
    ASSERT_TRUE(shellComputer);
    ASSERT_TRUE(shellFileAndComputer);

    // The shell's own item for This PC has no path.
    ComPtr<IShellItem> thisPc;
    ASSERT_EQ(S_OK, shellComputer->GetItemAt(0, thisPc.Put()));
    // Nothing to free after the failure: Wine leaves a freed text in the result.
    LPWSTR path = nullptr;
    EXPECT_TRUE(FAILED(thisPc->GetDisplayName(SIGDN_FILESYSPATH, &path)));

    struct Case
    {
        const char* description;
        ComPtr<IShellItemArray> items;
    };
    const auto selecting = [](const char* description, ComPtr<IShellItemArray> items) {
        return Case{description, std::move(items)};
    };
    // Wine's shell makes no zip folder's or other virtual folder's items: hand-made
    // ones fail for the path as those do.
    const Case cases[] = {
        selecting("no array", nullptr),
        selecting("an array without items", NamedItemSelection({})),
        selecting("one item without a path", NamedItemSelection({std::nullopt})),
        selecting("two items without a path", NamedItemSelection({std::nullopt, std::nullopt})),
        selecting("a file, then an item without a path", NamedItemSelection({file, std::nullopt})),
        selecting("an item without a path, then a file", NamedItemSelection({std::nullopt, file})),
        selecting("This PC", shellComputer),
        selecting("a file beside This PC", shellFileAndComputer),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        const ComPtr<IExplorerCommand> root = NewExplorerCommand();
        const ModernRightClick modern = RightClickModern(root.Get(), c.items.Get());
        EXPECT_EQ(S_OK, modern.stateResult);
        EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_HIDDEN), modern.state);
        // Asked for anyway, the hidden entry has nothing below it.
        ComPtr<IEnumExplorerCommand> enumerator;
        ASSERT_EQ(S_OK, root->EnumSubCommands(enumerator.Put()));
        EXPECT_TRUE(EnumeratedCommands(enumerator.Get()).empty());
    }
}

// A path whose item is gone by the time the menu is read is left out of the counts,
// as the classic selection leaves it out; the menu is the one for the rest.
TEST_F(ModernMenuState, VanishedItemsAreSkippedAndTheMenuIsTheRests)
{
    WriteRoaming(kCountedEntries);
    const std::wstring gone = sandbox.Folder() / L"gone.txt";
    const std::wstring file = File(L"a.txt");
    const std::wstring folder = Folder(L"Docs");
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& Paths(std::vector<std::wstring> value) { return Set(&Case::paths, std::move(value)); }
        Case& Entries(std::vector<std::wstring> value) { return Set(&Case::entries, std::move(value)); }

        const char* description;
        std::vector<std::wstring> paths;
        std::vector<std::wstring> entries;
    };
    const Case cases[] = {
        Case("a vanished item alone: nothing selected").Paths({gone}).Entries({L"Any"}),
        Case("a vanished item beside a file").Paths({gone, file}).Entries({L"Any", L"One"}),
        Case("a vanished item between two").Paths({file, gone, folder}).Entries({L"Any", L"At least two"}),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        std::vector<std::optional<std::wstring>> items(c.paths.begin(), c.paths.end());
        const ModernRightClick modern = RightClickModern(NewExplorerCommand().Get(), NamedItemSelection(items).Get());
        EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), modern.state);
        EXPECT_EQ(PopupWith(c.entries), SubCommandTexts(modern));
        EXPECT_EQ(Shape(QueryMenu(NewHandler(DropListSelection(c.paths).Get()).Get())), SubCommandTexts(modern));
    }
}

TEST_F(ModernMenuState, AskedAgainWhenReadingCouldWaitOnTheNetwork)
{
    const std::wstring share = L"\\\\fileserver\\users\\lorvane";
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& Prepare(std::function<void(Sandbox&)> value) { return Set(&Case::prepare, std::move(value)); }
        Case& Selection(std::vector<std::optional<std::wstring>> value)
        {
            return Set(&Case::selection, std::move(value));
        }

        const char* description;
        std::function<void(Sandbox&)> prepare = [](Sandbox&) {};
        std::vector<std::optional<std::wstring>> selection;
    };
    const Case cases[] = {
        Case("a selected item on a share").Selection({std::wstring(L"\\\\fileserver\\users\\a.txt")}),
        Case("the roaming folder on a share").Prepare([&](Sandbox&) { RedirectRoamingFolder(share + L"\\AppData"); }),
        Case("the installation directory on a share").Prepare([&](Sandbox& world) {
            world.SetInstallLocation(share + L"\\Lorvane");
        }),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        Sandbox world;
        c.prepare(world);
        std::vector<std::optional<std::wstring>> selection = c.selection;
        selection.push_back(File(L"a.txt"));
        StateOf(NamedItemSelection(selection).Get(), FALSE, E_PENDING);
    }

    // Nothing on a share: the first call answers, as the one that may wait does.
    WriteRoaming(kEntries);
    const ComPtr<IShellItemArray> local = ShellItemSelection({File(L"a.txt")});
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), StateOf(local.Get(), FALSE));
    EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_ENABLED), StateOf(local.Get(), TRUE));
}

// A top-level window of a class registered for the case alone.
class ClassWindow
{
public:
    explicit ClassWindow(const wchar_t* className) : className_(className)
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        EXPECT_NE(0, ::RegisterClassW(&windowClass)) << "error " << ::GetLastError();
        window_ = ::CreateWindowExW(0, className, L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
        EXPECT_NE(nullptr, window_) << "error " << ::GetLastError();
    }
    ~ClassWindow()
    {
        if (window_)
            ::DestroyWindow(window_);
        ::UnregisterClassW(className_, ::GetModuleHandleW(nullptr));
    }
    ClassWindow(const ClassWindow&) = delete;
    ClassWindow& operator=(const ClassWindow&) = delete;

    HWND Get() const { return window_; }

private:
    const wchar_t* className_;
    HWND window_ = nullptr;
};

ULONG References(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

// Windows copies the command into every classic menu, where the classic handler's
// entry already stands, and sites it there in the menu's window; the first-level
// menu names no window but the navigation pane's tree. Inside a classic menu the
// command hides before it reads anything, even on a share from a thread that must
// not wait.
TEST_F(ModernMenuState, HiddenInsideAClassicMenu)
{
    SetInstalled();
    WriteRoaming(kEntries);
    FakeDomClass fake(Element(L"menu", {Element(L"menuItem", {TextElement(L"name", L"One")})}));
    ASSERT_TRUE(fake.Registered());
    const ComPtr<IShellItemArray> items = ShellItemSelection({File(L"a.txt")});
    const ComPtr<IShellItemArray> onShare = NamedItemSelection({std::wstring(L"\\\\fileserver\\users\\a.txt")});

    const ClassWindow navigationPane(L"NamespaceTreeControl");
    const ClassWindow folderWindow(L"ShellTabWindowClass");
    const ClassWindow classicMenu(L"#32768");
    const ClassWindow otherProgram(L"KestraneFileCommanderMain");
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& Site(ComPtr<IUnknown> value) { return Set(&Case::site, std::move(value)); }
        Case& Hidden() { return Set(&Case::hidden, true); }

        const char* description;
        ComPtr<IUnknown> site;
        bool hidden = false;
    };
    const Case cases[] = {
        Case("no site"),
        Case("a site without IOleWindow").Site(NewWindowSite(folderWindow.Get(), S_OK, false)),
        Case("GetWindow failing").Site(NewWindowSite(folderWindow.Get(), E_FAIL)),
        Case("no window").Site(NewWindowSite(nullptr)),
        Case("the navigation pane's tree").Site(NewWindowSite(navigationPane.Get())),
        Case("a folder window's classic menu").Site(NewWindowSite(folderWindow.Get())).Hidden(),
        Case("an open classic menu").Site(NewWindowSite(classicMenu.Get())).Hidden(),
        Case("another program's window").Site(NewWindowSite(otherProgram.Get())).Hidden(),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        fake.loadedPaths.clear();
        const ComPtr<IExplorerCommand> root = NewExplorerCommand();
        ASSERT_TRUE(root);
        ASSERT_EQ(S_OK, SetCommandSite(root.Get(), c.site.Get()));

        const std::vector<std::wstring> popup = c.hidden ? std::vector<std::wstring>{} : PopupWith({L"One"});
        const ModernRightClick click = RightClickModern(root.Get(), items.Get());
        EXPECT_EQ(S_OK, click.stateResult);
        EXPECT_EQ(c.hidden, click.Hidden());
        EXPECT_EQ(popup, SubCommandTexts(click));
        EXPECT_EQ(c.hidden ? 0u : 1u, fake.loadedPaths.size());
        // Asked for anyway, a hidden entry has nothing below it.
        ComPtr<IEnumExplorerCommand> enumerator;
        ASSERT_EQ(S_OK, root->EnumSubCommands(enumerator.Put()));
        EXPECT_EQ(popup.size(), EnumeratedCommands(enumerator.Get()).size());

        EXPCMDSTATE state = 0;
        EXPECT_EQ(c.hidden ? S_OK : E_PENDING, root->GetState(onShare.Get(), FALSE, &state));
        if (c.hidden)
        {
            EXPECT_EQ(static_cast<EXPCMDSTATE>(ECS_HIDDEN), state);
        }

        if (!c.site)
            continue;
        // The command holds its site until the site is cleared, and nothing more of it.
        EXPECT_EQ(2u, References(c.site.Get()));
        EXPECT_EQ(S_OK, SetCommandSite(root.Get(), nullptr));
        EXPECT_EQ(1u, References(c.site.Get()));
    }
}

TEST_F(ModernMenuState, DefinitionIsReadOncePerRightClick)
{
    SetInstalled();
    // The fake parses none of it, but the loader hands the DOM only a file it could
    // open; it holds its own path, by which the fake names it.
    WriteRoaming(ToUtf8(sandbox.RoamingDefinition()));
    FakeDomClass fake(Element(L"menu", {Element(L"menuItem", {TextElement(L"name", L"One")}), Element(L"separator"),
                                        Element(L"menuItem", {TextElement(L"name", L"Two")})}));
    ASSERT_TRUE(fake.Registered());
    const ComPtr<IShellItemArray> items = ShellItemSelection({File(L"a.txt")});
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();

    const ModernRightClick first = RightClickModern(root.Get(), items.Get());
    EXPECT_EQ(PopupWith({L"One", L"-", L"Two"}), SubCommandTexts(first));
    EXPECT_EQ(std::vector<std::wstring>{sandbox.RoamingDefinition()}, fake.loadedPaths);
    EXPECT_EQ(0, fake.liveObjects) << "DOM objects still held";

    // The next right-click on the same root reads the file afresh.
    const ModernRightClick second = RightClickModern(root.Get(), items.Get());
    EXPECT_EQ(SubCommandTexts(first), SubCommandTexts(second));
    EXPECT_EQ(2u, fake.loadedPaths.size());
}
}
