// How Initialize takes the selection from the shell's data object.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "Guids.h"
#include "shellhost/DataObjects.h"
#include "shellhost/TempFolder.h"
#include "shellhost/WineDetection.h"
#include "support/Server.h"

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
    auto data = DropListSelection({L"C:\\windows"}, {/*offerDropList*/ false, false, &releases});
    EXPECT_EQ(E_INVALIDARG, NewInit()->Initialize(nullptr, data.Get(), nullptr));
    EXPECT_EQ(0, releases);
}

TEST(Selection, NullDataObjectIsRefused)
{
    EXPECT_EQ(E_INVALIDARG, NewInit()->Initialize(nullptr, nullptr, nullptr));
}

TEST(Selection, UnlockableMemoryIsRefusedAndTheMediumReleased)
{
    LONG releases = 0;
    auto data = DropListSelection({L"C:\\windows"}, {true, /*nullMemory*/ true, &releases});
    EXPECT_EQ(E_INVALIDARG, NewInit()->Initialize(nullptr, data.Get(), nullptr));
    EXPECT_EQ(1, releases);
}

TEST(Selection, EmptyDropListIsRefused)
{
    LONG releases = 0;
    auto data = DropListSelection({}, {true, false, &releases});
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
    auto data = DropListSelection({folder / L"gone.txt"}, {true, false, &releases});
    EXPECT_EQ(S_OK, NewInit()->Initialize(nullptr, data.Get(), nullptr));
    EXPECT_EQ(1, releases);
}

TEST(Selection, OverlongPathThatNamesNothingIsSkipped)
{
    TempFolder folder;
    auto data = DropListSelection({folder.Path() + L"\\" + std::wstring(300, L'x')});
    EXPECT_EQ(S_OK, NewInit()->Initialize(nullptr, data.Get(), nullptr));
}
}
