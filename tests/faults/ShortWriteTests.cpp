// A file list that does not fit the temporary folder's volume: the write fails half-way
// for real, on a small tmpfs that tools/wine-run-small-volume.sh mounts.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "shellhost/TempFolder.h"
#include "support/EnvironmentOverride.h"
#include "support/MessageBoxWatcher.h"
#include "support/Sandbox.h"
#include "support/Server.h"
#include "support/StandIn.h"

namespace
{
constexpr wchar_t kFailedWriteLine[] = L"Could not write the list of selected items to the temporary folder";

// Without FORMAT_MESSAGE_IGNORE_INSERTS a message with %1 would look for arguments that are not
// passed. The zeroed buffer makes a failed lookup an empty string.
std::wstring SystemText(DWORD code)
{
    wchar_t text[512] = {};
    ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 512, nullptr);
    return text;
}

struct Pick
{
    // Stays a failure when no handler could be created, so the caller's S_OK check reports it.
    HRESULT result = E_FAIL;
    std::vector<SeenMessageBox> boxes;
};

// Each call uses a new handler. The menu is queried before the invoke, because offset 0 refers to
// an entry of that query, and the watcher is up before the invoke that may raise a box.
Pick PickFirstEntry(const std::vector<std::wstring>& paths)
{
    ComPtr<IContextMenu> handler = NewHandler(DropListSelection(paths).Get());
    Pick pick;
    if (!handler)
        return pick;
    const RightClick click = QueryMenu(handler.Get());
    EXPECT_EQ(L"Tidy", MenuTexts(click.popupItems).at(0));
    MessageBoxWatcher watcher;
    pick.result = InvokeAtOffset(handler.Get(), 0);
    pick.boxes = watcher.Stop();
    return pick;
}

TEST(ShortWrite, ListThatFillsTheVolumeStartsNothingLeavesNothingAndTellsTheUser)
{
    const wchar_t* volume = _wgetenv(L"LV_SMALL_VOLUME");
    if (!volume)
        GTEST_SKIP() << "no small volume: this machine allows no mount namespace";

    Sandbox sandbox;
    StandInApplication standIn(sandbox);
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(),
                             MenuFile(MenuItem(ItemNamed(L"Tidy").Target(L"C:\\Scripts\\tidy.lvs"))));
    // Each path takes over 300 bytes of the list: 120 of them outgrow the 16 KB volume.
    std::vector<std::wstring> paths;
    for (int i = 0; i < 120; ++i)
        paths.push_back(sandbox.Folder().AddFile(std::wstring(120, L'n') + std::to_wstring(i) + L".txt"));
    // Set only after the sandbox and its 120 files exist, so that those do not take up room on the
    // small volume.
    EnvironmentOverride temp(L"TMP", volume);

    // A list of one path fits: what fails below is the size alone.
    const Pick fits = PickFirstEntry({paths[0]});
    EXPECT_EQ(S_OK, fits.result);
    EXPECT_TRUE(fits.boxes.empty());
    const std::vector<StandInRequest> requests = standIn.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(FileListBytes(paths.data(), 1), requests[0].fileList);

    const Pick full = PickFirstEntry(paths);
    EXPECT_EQ(S_OK, full.result);
    ASSERT_EQ(1u, full.boxes.size());
    const std::wstring& text = full.boxes[0].text;
    // The box holds the fixed line, a blank line and the reason. The head is asserted first
    // because substr would throw on a text shorter than it.
    const std::wstring head = std::wstring(kFailedWriteLine) + L"\r\n\r\n";
    ASSERT_EQ(head, text.substr(0, head.size())) << text;
    const std::wstring reason = text.substr(head.size());
    EXPECT_FALSE(reason.empty());
    // The reason has to be the start of the system's text, not all of it: system messages end in a
    // line break that the box may drop. An empty reason would match too, hence the check before.
    EXPECT_EQ(0u, SystemText(ERROR_DISK_FULL).find(reason)) << reason;
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), full.boxes[0].icon);

    // The one request is that of the first pick.
    EXPECT_EQ(1u, standIn.SettledRequests().size()) << "the application was started over a partial list";
    EXPECT_EQ((std::vector<std::wstring>{}), FolderContents(volume));
}
}
