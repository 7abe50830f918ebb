// A right-click frees all it made. With OLE Automation's string cache off, a string
// a right-click does not free stays a block of the process heap; a thousand
// right-clicks through the real DLL after a warm-up leave the heaps' blocks and the
// private bytes where the warm-up left them.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "Guids.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "shellhost/ProcessCounters.h"
#include "shellhost/ServerDll.h"
#include "support/ProcessHeaps.h"
#include "support/Sandbox.h"
#include "win/ComPtr.h"

namespace
{
constexpr int kWarmUpClicks = 100;
constexpr int kClicks = 1000;
// What may come and go with the heaps' own bookkeeping: far below one block, or one
// string's page share, per right-click.
constexpr long long kBlockSlack = kClicks / 10;
constexpr long long kPrivateBytesSlack = 64 * 1024;

// Entries that read every kind of value a definition has: texts, a mask, a scope
// with both counts, and one that does not apply.
const std::string kDefinition = MenuFile(
    MenuItem("Resize", "<target>C:\\Scripts\\resize.lvs</target><arguments>-w 800</arguments>"
                       "<help>Makes smaller copies of the photos</help><mask>*.jpg</mask>"
                       "<scope min='1' max='20'>Files</scope>") +
    Separator("<mask>*.jpg</mask>") +
    MenuItem("Folders only", "<target>C:\\Scripts\\folders.lvs</target><scope>Directories</scope>") +
    MenuItem("Archive", "<target>C:\\Scripts\\archive.lvs</target><help>Packs the items</help>"));
const std::vector<std::wstring> kPopup = {L"Resize", L"-", L"Archive", L"-", L"Menu Editor...", L"About..."};

class RightClickSoak : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(0u, ::GetEnvironmentVariableW(L"OANOCACHE", nullptr, 0))
            << "this case needs OLE Automation's string cache off, as the test prefix has it";
        ASSERT_TRUE(dll_.Loaded());
        sandbox_.SetInstallLocation(sandbox_.InstallFolder());
        Sandbox::WriteDefinition(sandbox_.RoamingDefinition(), kDefinition);
        selection_ = DropListSelection({sandbox_.Folder().AddFile(L"photo.jpg")});
    }

    // One right-click as Explorer makes it, with a new handler: Initialize,
    // QueryContextMenu on a real menu, and the first entry's help line.
    ::testing::AssertionResult RightClick()
    {
        ComPtr<IShellExtInit> init;
        if (FAILED(CreateFromServer(dll_, CLSID_LorvaneContextHandler, IID_IShellExtInit, init.PutVoid())) ||
            FAILED(init->Initialize(nullptr, selection_.Get(), nullptr)))
            return ::testing::AssertionFailure() << "no handler";
        const ComPtr<IContextMenu> menu = init.Query<IContextMenu>();
        if (!menu)
            return ::testing::AssertionFailure() << "no IContextMenu";
        const ::RightClick click = QueryMenu(menu.Get());
        const std::vector<std::wstring> popup = click.popup ? MenuTexts(click.popup) : std::vector<std::wstring>{};
        if (popup != kPopup)
            return ::testing::AssertionFailure() << "the popup has " << ::testing::PrintToString(popup);
        if (ReadHelpLine(menu.Get(), 0).text != L"Makes smaller copies of the photos")
            return ::testing::AssertionFailure() << "the first entry's help line is wrong";
        return ::testing::AssertionSuccess();
    }

    const ServerDll dll_{BuiltServerPath()};
    Sandbox sandbox_;
    ComPtr<IDataObject> selection_;
};

TEST_F(RightClickSoak, ThousandRightClicksLeaveTheHeapsAndPrivateBytesFlat)
{
    const ProcessCounters counters;
    for (int click = 0; click < kWarmUpClicks; ++click)
        ASSERT_TRUE(RightClick()) << "warm-up click " << click;

    const long long blocksBefore = BusyHeapBlocks();
    const CounterReading bytesBefore = counters.Take()[Counter::PrivateBytes];
    for (int click = 0; click < kClicks; ++click)
        ASSERT_TRUE(RightClick()) << "click " << click;
    const long long blocksAfter = BusyHeapBlocks();
    const CounterReading bytesAfter = counters.Take()[Counter::PrivateBytes];

    std::cout << kClicks << " right-clicks: heap blocks " << blocksBefore << " before, " << blocksAfter
              << " after; private bytes (" << counters.Source(Counter::PrivateBytes) << ") " << bytesBefore.value
              << " before, " << bytesAfter.value << " after" << std::endl;
    ASSERT_LE(0, blocksBefore) << "the heaps cannot be walked";
    EXPECT_LE(blocksAfter - blocksBefore, kBlockSlack) << "heap blocks left behind";
    if (bytesBefore.measured && bytesAfter.measured)
    {
        EXPECT_LE(bytesAfter.value - bytesBefore.value, kPrivateBytesSlack) << "private bytes left behind";
    }
}
}
