// The "Lorvane" entry in the shell's menu, the fixed entries and their numbering.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "ComObject.h"
#include "handler/ContextHandler.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/TempFolder.h"
#include "support/CaseBuilder.h"
#include "support/Sandbox.h"
#include "support/Server.h"

namespace
{
class PopupTest : public ::testing::Test
{
protected:
    // The product key without an installed definition file: the popup holds the
    // fixed entries alone.
    PopupTest() { sandbox_.SetInstallLocation(sandbox_.InstallFolder()); }

    ComPtr<IContextMenu> NewMenuHandler() { return NewHandler(ShellSelection({folder_.AddFile(L"photo.jpg")}).Get()); }

    Sandbox sandbox_;
    TempFolder folder_;
};

TEST_F(PopupTest, DefaultOnlyLeavesTheShellMenuAlone)
{
    auto handler = NewMenuHandler();
    QueryOptions options;
    options.flags = CMF_DEFAULTONLY | CMF_EXPLORE;
    RightClick click = QueryMenu(handler.Get(), options);
    EXPECT_EQ(S_OK, click.result);
    ASSERT_EQ(2u, click.shellItems.size());
    EXPECT_EQ(L"Open", click.shellItems[0].text);
    EXPECT_EQ(L"Properties", click.shellItems[1].text);
}

TEST_F(PopupTest, EntryAndSeparatorGoInAtTheShellsIndexWithTheBitmap)
{
    auto handler = NewMenuHandler();
    RightClick click = QueryMenu(handler.Get());
    ASSERT_EQ(4u, click.shellItems.size());
    EXPECT_EQ(L"Open", click.shellItems[0].text);

    const MenuEntry& entry = click.shellItems[1];
    EXPECT_EQ(L"Lorvane", entry.text);
    EXPECT_EQ(static_cast<UINT>(MFT_STRING), entry.type);
    EXPECT_EQ(static_cast<UINT>(MFS_ENABLED), entry.state);
    ASSERT_NE(nullptr, entry.submenu);
    ASSERT_NE(nullptr, entry.uncheckedBitmap);
    EXPECT_EQ(nullptr, entry.checkedBitmap);
    BITMAP picture = {};
    ASSERT_NE(0, ::GetObjectW(entry.uncheckedBitmap, sizeof(picture), &picture));
    EXPECT_EQ(16, picture.bmWidth);
    EXPECT_EQ(16, picture.bmHeight);

    EXPECT_TRUE(click.shellItems[2].IsSeparator());
    EXPECT_EQ(L"Properties", click.shellItems[3].text);
}

TEST_F(PopupTest, IndexPastTheEndAppendsTheEntryWithItsSeparatorAfterIt)
{
    for (UINT indexMenu : {2u, 7u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(indexMenu);
        auto handler = NewMenuHandler();
        QueryOptions options;
        options.indexMenu = indexMenu;
        RightClick click = QueryMenu(handler.Get(), options);
        ASSERT_EQ(4u, click.shellItems.size());
        EXPECT_EQ(L"Open", click.shellItems[0].text);
        EXPECT_EQ(L"Properties", click.shellItems[1].text);
        EXPECT_EQ(L"Lorvane", click.shellItems[2].text);
        EXPECT_NE(nullptr, click.shellItems[2].submenu);
        EXPECT_NE(nullptr, click.shellItems[2].uncheckedBitmap);
        EXPECT_TRUE(click.shellItems[3].IsSeparator());
    }
}

TEST_F(PopupTest, FixedEntriesAloneTakeTheFirstTwoIds)
{
    for (UINT first : {1u, 100u, 500u, 0x7FF0u})
    {
        SCOPED_TRACE(first);
        auto handler = NewMenuHandler();
        QueryOptions options;
        options.idCmdFirst = first;
        RightClick click = QueryMenu(handler.Get(), options);
        EXPECT_EQ(4u, click.IdsUsed());
        EXPECT_EQ(SEVERITY_SUCCESS, HRESULT_SEVERITY(click.result));
        ASSERT_EQ(2u, click.popupItems.size());
        EXPECT_EQ(L"Menu Editor...", click.popupItems[0].text);
        EXPECT_EQ(first, click.popupItems[0].id);
        EXPECT_EQ(L"About...", click.popupItems[1].text);
        EXPECT_EQ(first + 1, click.popupItems[1].id);
        for (const MenuEntry& item : click.popupItems)
        {
            EXPECT_EQ(static_cast<UINT>(MFT_STRING), item.type);
            EXPECT_EQ(static_cast<UINT>(MFS_ENABLED), item.state);
        }
    }
}

TEST_F(PopupTest, OtherFlagsStillAddTheEntry)
{
    for (UINT flags : {CMF_VERBSONLY, CMF_EXPLORE, CMF_NOVERBS, CMF_EXTENDEDVERBS | CMF_CANRENAME})
    {
        SCOPED_TRACE(flags);
        auto handler = NewMenuHandler();
        QueryOptions options;
        options.indexMenu = 0;
        options.flags = flags;
        RightClick click = QueryMenu(handler.Get(), options);
        EXPECT_EQ(4u, click.IdsUsed());
        ASSERT_EQ(4u, click.shellItems.size());
        EXPECT_EQ(L"Lorvane", click.shellItems[0].text);
        EXPECT_TRUE(click.shellItems[1].IsSeparator());
    }
}

TEST_F(PopupTest, NoIdBeyondTheGrantedRange)
{
    // The shell grants 100..idCmdLast; the fixed entries need two ids.
    struct Case : CaseBuilder<Case>
    {
        explicit Case(UINT idCmdLast) : idCmdLast(idCmdLast) {}
        Case& ExpectedIds(UINT value) { return Set(&Case::expectedIds, value); }
        Case& ExpectedShellItems(size_t value) { return Set(&Case::expectedShellItems, value); }

        UINT idCmdLast;
        UINT expectedIds = 0;
        size_t expectedShellItems = 0;
    };
    const Case cases[] = {
        Case(101).ExpectedIds(2).ExpectedShellItems(4),
        Case(102).ExpectedIds(3).ExpectedShellItems(4),
        Case(100).ExpectedIds(0).ExpectedShellItems(2),
        Case(99).ExpectedIds(0).ExpectedShellItems(2),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.idCmdLast);
        auto handler = NewMenuHandler();
        QueryOptions options;
        options.idCmdLast = c.idCmdLast;
        RightClick click = QueryMenu(handler.Get(), options);
        EXPECT_EQ(c.expectedIds, click.IdsUsed());
        EXPECT_EQ(c.expectedShellItems, click.shellItems.size());
        for (const MenuEntry& item : click.popupItems)
            EXPECT_LE(item.id, c.idCmdLast);
    }
}

TEST_F(PopupTest, BitmapIsFreedWithTheHandler)
{
    auto handler = NewMenuHandler();
    RightClick click = QueryMenu(handler.Get());
    HBITMAP bitmap = click.shellItems[1].uncheckedBitmap;
    ASSERT_EQ(static_cast<DWORD>(OBJ_BITMAP), ::GetObjectType(bitmap));
    handler.Reset();
    EXPECT_EQ(0u, ::GetObjectType(bitmap));
}

// The handler code linked into this test program looks for its bitmap in the test
// program, which has none: the entry then goes in without a picture.
TEST_F(PopupTest, EntryWithoutBitmapWhenTheResourceIsMissing)
{
    ComPtr<IContextMenu> handler;
    ASSERT_EQ(S_OK, CComInstance<CLorvaneContextHandler>::Create(IID_IContextMenu, handler.PutVoid()));
    RightClick click = QueryMenu(handler.Get());
    EXPECT_EQ(4u, click.IdsUsed());
    ASSERT_EQ(4u, click.shellItems.size());
    EXPECT_EQ(L"Lorvane", click.shellItems[1].text);
    EXPECT_EQ(nullptr, click.shellItems[1].uncheckedBitmap);
    EXPECT_EQ(2u, click.popupItems.size());
}
}
