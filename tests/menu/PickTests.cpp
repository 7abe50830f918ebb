// What a pick runs for the item at its offset: the installation looked up first and
// afresh for every item, and nothing for the items that have no action.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DefinitionText.h"
#include "support/Invocation.h"
#include "support/PickFixtures.h"
#include "support/StandIn.h"

namespace
{
constexpr wchar_t kMissingInstallation[] = L"Could not locate the Lorvane installation directory";

// No product key, or a directory so long that the application's path would not fit
// whole: there is no installation to start from, and every offset says so.
TEST_F(FixedEntryTest, MissingInstallationIsReportedForEveryOffset)
{
    struct Installation
    {
        const char* description;
        std::wstring directory; // empty: no product key
    };
    const auto installedIn = [](const char* description, std::wstring directory) {
        return Installation{description, std::move(directory)};
    };
    const Installation installations[] = {
        installedIn("no product key", L""),
        // 248 characters and "\\Lorvane.exe" make 260, one more than a path holds.
        installedIn("a directory too long to join", L"C:\\" + std::wstring(245, L'd')),
    };
    for (const Installation& installation : installations)
    {
        SCOPED_TRACE(installation.description);
        if (!installation.directory.empty())
            sandbox_.SetInstallLocation(installation.directory);
        auto handler = HandlerWithMenu();
        for (UINT offset : {kMenuEditor, kAbout, 2u, 0xFFFFu})
        {
            SCOPED_TRACE(offset);
            Invocation picked = InvokeOffset(handler.Get(), offset, owner_.Get());
            EXPECT_EQ(S_OK, picked.result);
            ASSERT_EQ(1u, picked.boxes.size());
            EXPECT_EQ(kMissingInstallation, picked.boxes[0].text);
            ExpectProductBox(picked.boxes[0], owner_.Get(), MB_ICONERROR);
        }
    }
}

TEST_F(FixedEntryTest, TheInstallationIsLookedUpAgainOnEveryPick)
{
    auto handler = HandlerWithMenu();
    Invocation before = InvokeOffset(handler.Get(), kMenuEditor);
    ASSERT_EQ(1u, before.boxes.size());
    EXPECT_EQ(kMissingInstallation, before.boxes[0].text);

    StandInApplication application(sandbox_);
    Invocation after = InvokeOffset(handler.Get(), kMenuEditor);
    EXPECT_EQ(S_OK, after.result);
    EXPECT_TRUE(after.boxes.empty());
    EXPECT_EQ(1u, application.WaitForRequests(1).size());
}

TEST_F(ScriptRunTest, EntriesWithoutTargetHaveNoAction)
{
    WriteMenu(MenuItem(ItemNamed(L"Run").Target(L"C:\\Scripts\\run.lvs")) + Separator() +
              "<menuItem><name>No target</name></menuItem>\n" + MenuItem(ItemNamed(L"Empty target").Arguments(L"x")));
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
    EXPECT_EQ(LV_ABOUT_TITLE, CrLfLines(about.boxes[0].text).at(0));

    EXPECT_EQ(S_OK, InvokeOffset(handler.Get(), 5).result);
    const auto requests = application_.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(application_.CommandLineFor(
                  L"/utility \"KestraneSoftware.Lorvane.Modules.MenuEditor.MenuEditorUtility\""),
              requests[0].commandLine);
}
}
