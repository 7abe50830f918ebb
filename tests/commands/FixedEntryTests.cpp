// Picking "Menu Editor..." and "About...": the box About shows, and the menu
// editor started or refused.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/TempFolder.h"
#include "support/CaseBuilder.h"
#include "support/Invocation.h"
#include "support/PickFixtures.h"
#include "support/StandIn.h"
#include "win/SystemMessage.h"

namespace
{
constexpr wchar_t kMenuEditorParameters[] =
    L"/utility \"KestraneSoftware.Lorvane.Modules.MenuEditor.MenuEditorUtility\"";

TEST_F(FixedEntryTest, AboutShowsTheVersionAndTheNotice)
{
    StandInApplication application(sandbox_);
    auto handler = HandlerWithMenu();

    Invocation picked = InvokeOffset(handler.Get(), kAbout, owner_.Get());
    EXPECT_EQ(S_OK, picked.result);
    ASSERT_EQ(1u, picked.boxes.size());
    const SeenMessageBox& box = picked.boxes[0];
    ExpectProductBox(box, owner_.Get(), MB_ICONINFORMATION);

    const std::vector<std::wstring> lines = CrLfLines(box.text);
    ASSERT_EQ(4u, lines.size()) << "text: " << ::testing::PrintToString(box.text);
    EXPECT_EQ(LV_ABOUT_TITLE, lines[0]);
    EXPECT_EQ(L"", lines[1]);
    EXPECT_EQ(L"Copyright (C) Kestrane Software. All rights reserved.", lines[2]);
    EXPECT_FALSE(lines[3].empty());
    EXPECT_LT(box.text.size(), static_cast<size_t>(MAX_PATH));
    EXPECT_TRUE(application.SettledRequests().empty());
}

TEST_F(FixedEntryTest, MenuEditorStartsTheApplicationInItsEditorMode)
{
    StandInApplication application(sandbox_);
    auto handler = HandlerWithMenu();

    Invocation picked = InvokeOffset(handler.Get(), kMenuEditor, owner_.Get());
    EXPECT_EQ(S_OK, picked.result);
    EXPECT_TRUE(picked.boxes.empty());

    const auto requests = application.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(application.CommandLineFor(kMenuEditorParameters), requests[0].commandLine);
    EXPECT_FALSE(requests[0].hasFileList);
}

// As a script run that cannot start: the box names the application and the system's
// reason, and a caller that asked for no interface gets none.
TEST_F(FixedEntryTest, MenuEditorThatCannotStartIsTold)
{
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& Application(const char* bytes) { return Set(&Case::application, bytes); }
        Case& Error(DWORD value) { return Set(&Case::error, value); }

        const char* description;
        const char* application = nullptr; // the bytes of Lorvane.exe, or null for none
        DWORD error = ERROR_SUCCESS;
    };
    const Case cases[] = {
        Case("no Lorvane.exe").Error(ERROR_FILE_NOT_FOUND),
        // The system's text for this one has an insert for the program's name.
        Case("Lorvane.exe is no program").Application("not a program").Error(ERROR_BAD_EXE_FORMAT),
    };
    sandbox_.SetInstallLocation(sandbox_.InstallFolder());
    const std::wstring application = sandbox_.InstallFolder() + L"\\Lorvane.exe";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        ::DeleteFileW(application.c_str());
        if (c.application)
            WriteFileBytes(application, c.application);
        auto handler = HandlerWithMenu();

        Invocation picked = InvokeOffset(handler.Get(), kMenuEditor, owner_.Get());
        EXPECT_EQ(S_OK, picked.result);
        ASSERT_EQ(1u, picked.boxes.size());
        const SeenMessageBox& box = picked.boxes[0];
        ExpectProductBox(box, owner_.Get(), MB_ICONERROR);
        const std::vector<std::wstring> lines = CrLfLines(box.text);
        ASSERT_EQ(3u, lines.size()) << ::testing::PrintToString(box.text);
        EXPECT_EQ(L"Could not start " + application, lines[0]);
        EXPECT_EQ(L"", lines[1]);
        // The system's own words for the failure.
        EXPECT_EQ(SystemMessage(c.error), lines[2]);
        EXPECT_FALSE(lines[2].empty());

        Invocation quiet = InvokeOffset(handler.Get(), kMenuEditor, owner_.Get(), CMIC_MASK_FLAG_NO_UI);
        EXPECT_EQ(S_OK, quiet.result);
        EXPECT_TRUE(quiet.boxes.empty());
    }
}

}
