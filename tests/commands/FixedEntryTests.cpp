// Picking "Menu Editor..." and "About...", the missing installation, and the
// picks that have no action.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <memory>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "shellhost/ShellFolders.h"
#include "support/Invocation.h"
#include "support/Sandbox.h"
#include "support/Server.h"
#include "support/StandIn.h"
#include "win/SystemMessage.h"

namespace
{
constexpr wchar_t kCaption[] = L"Lorvane Dynamic Shell Menu";
constexpr wchar_t kMissingInstallation[] = L"Could not locate the Lorvane installation directory";
constexpr wchar_t kMenuEditorParameters[] =
    L"/utility \"KestraneSoftware.Lorvane.Modules.MenuEditor.MenuEditorUtility\"";
// With no definition file the popup holds these two alone.
constexpr UINT kMenuEditor = 0;
constexpr UINT kAbout = 1;

// A box with the product's caption and an OK button alone, owned by the caller's window.
void ExpectProductBox(const SeenMessageBox& box, HWND owner, UINT icon)
{
    EXPECT_EQ(kCaption, box.caption);
    EXPECT_EQ(owner, box.owner);
    EXPECT_EQ(icon, box.icon);
    EXPECT_TRUE(box.hasOkButton);
    EXPECT_FALSE(box.hasCancelButton);
}

class FixedEntryTest : public ::testing::Test
{
protected:
    // A handler whose popup has been built, as the shell does before any pick. A
    // per-user definition file without entries gives the fixed entries alone,
    // with or without the product key.
    ComPtr<IContextMenu> HandlerWithMenu()
    {
        Sandbox::WriteDefinition(sandbox_.RoamingDefinition(), MenuFile(""));
        auto handler = NewHandler(ShellSelection({sandbox_.Folder().AddFile(L"report.txt")}).Get());
        menus_.push_back(QueryMenu(handler.Get()));
        EXPECT_EQ(4u, menus_.back().IdsUsed());
        return handler;
    }

    Sandbox sandbox_;
    OwnerWindow owner_;
    std::vector<RightClick> menus_;
};

TEST_F(FixedEntryTest, AboutShowsTheVersionAndTheNotice)
{
    StandInApplication application(sandbox_);
    auto handler = HandlerWithMenu();

    Invocation picked = InvokeOffset(handler.Get(), kAbout, owner_.Get());
    EXPECT_EQ(S_OK, picked.result);
    ASSERT_EQ(1u, picked.boxes.size());
    const SeenMessageBox& box = picked.boxes[0];
    ExpectProductBox(box, owner_.Get(), MB_ICONINFORMATION);

    const std::vector<std::wstring> lines = Lines(box.text);
    ASSERT_EQ(4u, lines.size()) << "text: " << ::testing::PrintToString(box.text);
    EXPECT_EQ(LV_ABOUT_TITLE, lines[0]);
    EXPECT_EQ(L"", lines[1]);
    EXPECT_EQ(L"Copyright (C) Kestrane Software. All rights reserved.", lines[2]);
    EXPECT_FALSE(lines[3].empty());
    EXPECT_LT(box.text.size(), static_cast<size_t>(MAX_PATH));
    EXPECT_TRUE(application.SettledRequests().empty());
}

TEST_F(FixedEntryTest, NoBoxOpensWhenTheCallerAsksForNoInterface)
{
    struct Case
    {
        const char* name;
        bool installed;
        UINT offset;
        bool extendedRecord;
    };
    const Case cases[] = {
        {"About", true, kAbout, false},
        {"About, extended record", true, kAbout, true},
        {"missing installation", false, kMenuEditor, false},
        {"missing installation, extended record", false, kAbout, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.installed)
            sandbox_.SetInstallLocation(sandbox_.InstallFolder());
        else
            sandbox_.RemoveProductKey();
        auto handler = HandlerWithMenu();

        CMINVOKECOMMANDINFOEX info = {};
        info.cbSize = c.extendedRecord ? sizeof(CMINVOKECOMMANDINFOEX) : sizeof(CMINVOKECOMMANDINFO);
        info.fMask = CMIC_MASK_FLAG_NO_UI | (c.extendedRecord ? CMIC_MASK_UNICODE : 0);
        info.hwnd = owner_.Get();
        info.lpVerb = MAKEINTRESOURCEA(c.offset);
        info.lpVerbW = MAKEINTRESOURCEW(c.offset);
        info.nShow = SW_HIDE;
        Invocation picked = InvokeWith(handler.Get(), reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
        EXPECT_EQ(S_OK, picked.result);
        EXPECT_TRUE(picked.boxes.empty());
    }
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
    struct Case
    {
        const char* description;
        const char* application; // the bytes of Lorvane.exe, or null for none
        DWORD error;
    };
    const Case cases[] = {
        {"no Lorvane.exe", nullptr, ERROR_FILE_NOT_FOUND},
        // The system's text for this one has an insert for the program's name.
        {"Lorvane.exe is no program", "not a program", ERROR_BAD_EXE_FORMAT},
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
        const std::vector<std::wstring> lines = Lines(box.text);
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

TEST_F(FixedEntryTest, MissingInstallationIsReportedForEveryOffset)
{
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

TEST_F(FixedEntryTest, StringVerbsAreRefusedBeforeAnythingElse)
{
    auto handler = HandlerWithMenu();
    struct Case
    {
        const char* name;
        bool installed;
        const char* verb;
        DWORD mask;
        const wchar_t* wideVerb;
    };
    // The wide verb of an extended record is never looked at, Unicode flag or not.
    const Case cases[] = {
        {"open, no installation", false, "open", 0, nullptr},
        {"properties, no installation", false, "properties", 0, nullptr},
        {"open, installed", true, "open", 0, nullptr},
        {"wide offset beside a string verb", true, "open", CMIC_MASK_UNICODE, MAKEINTRESOURCEW(kMenuEditor)},
    };
    std::unique_ptr<StandInApplication> application;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.installed && !application)
            application = std::make_unique<StandInApplication>(sandbox_);

        CMINVOKECOMMANDINFOEX info = {};
        info.cbSize = sizeof(info);
        info.fMask = c.mask;
        info.hwnd = owner_.Get();
        info.lpVerb = c.verb;
        info.lpVerbW = c.wideVerb;
        info.nShow = SW_SHOWNORMAL;
        Invocation picked = InvokeWith(handler.Get(), reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
        EXPECT_EQ(E_INVALIDARG, picked.result);
        EXPECT_TRUE(picked.boxes.empty());
    }
    ASSERT_TRUE(application);
    EXPECT_TRUE(application->SettledRequests().empty());
}

// A verb is an offset only while every bit above its low 16 is clear. These keep a
// fixed entry's offset in the low bits and set a bit that a narrowing cast drops:
// bit 16 of a 32-bit pointer, bit 32 of a 64-bit one.
TEST_F(FixedEntryTest, VerbsWithAnyBitAboveTheLow16AreNotOffsets)
{
    StandInApplication application(sandbox_);
    auto handler = HandlerWithMenu();
    constexpr UINT_PTR kHalfWidthBit = UINT_PTR{1} << (4 * sizeof(UINT_PTR));
    for (UINT_PTR verb : {UINT_PTR{0x10000} | kMenuEditor, UINT_PTR{0xFFFF0000} | kAbout, kHalfWidthBit | kAbout})
    {
        SCOPED_TRACE(::testing::Message() << "verb 0x" << std::hex << verb);
        CMINVOKECOMMANDINFO info = {};
        info.cbSize = sizeof(info);
        info.hwnd = owner_.Get();
        info.lpVerb = reinterpret_cast<LPCSTR>(verb);
        info.nShow = SW_SHOWNORMAL;
        Invocation picked = InvokeWith(handler.Get(), &info);
        EXPECT_EQ(E_INVALIDARG, picked.result);
        EXPECT_TRUE(picked.boxes.empty());
    }
    EXPECT_TRUE(application.SettledRequests().empty());
}

TEST_F(FixedEntryTest, OffsetsWithoutActionAreRefusedSilently)
{
    StandInApplication application(sandbox_);

    // A handler whose popup was never built matches no offset at all.
    auto unbuilt = NewHandler(ShellSelection({sandbox_.Folder().AddFile(L"report.txt")}).Get());
    for (UINT offset : {0u, 1u, 0xFFFFu})
    {
        SCOPED_TRACE(offset);
        Invocation picked = InvokeOffset(unbuilt.Get(), offset, owner_.Get());
        EXPECT_EQ(E_INVALIDARG, picked.result);
        EXPECT_TRUE(picked.boxes.empty());
    }

    auto handler = HandlerWithMenu();
    for (UINT offset : {2u, 3u, 0xFFFFu})
    {
        SCOPED_TRACE(offset);
        Invocation picked = InvokeOffset(handler.Get(), offset, owner_.Get());
        EXPECT_EQ(E_INVALIDARG, picked.result);
        EXPECT_TRUE(picked.boxes.empty());
    }

    // The popup built again, and this build gives up: the roaming folder cannot be
    // named. The fixed entries' offsets of the build before mean nothing any more.
    ASSERT_EQ(ERROR_SUCCESS, WriteShellFolder(L"AppData", sandbox_.Folder() / L"does not exist"));
    menus_.push_back(QueryMenu(handler.Get()));
    EXPECT_EQ(2u, menus_.back().IdsUsed());
    for (UINT offset : {kMenuEditor, kAbout})
    {
        SCOPED_TRACE(::testing::Message() << "after the build that gave up, offset " << offset);
        EXPECT_FALSE(ReadHelpLine(handler.Get(), offset).written);
        Invocation picked = InvokeOffset(handler.Get(), offset, owner_.Get());
        EXPECT_EQ(E_INVALIDARG, picked.result);
        EXPECT_TRUE(picked.boxes.empty());
    }
    EXPECT_TRUE(application.SettledRequests().empty());
}

TEST_F(FixedEntryTest, NullInvocationRecordIsRefused)
{
    auto handler = HandlerWithMenu();
    EXPECT_EQ(E_INVALIDARG, handler->InvokeCommand(nullptr));
}
}
