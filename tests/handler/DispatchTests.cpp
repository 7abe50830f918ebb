// Which invocations reach the pick: the verbs that are offsets, the offsets of the
// popup built last, and the no-interface flag of either invocation record.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/ShellFolders.h"
#include "support/CaseBuilder.h"
#include "support/Invocation.h"
#include "support/PickFixtures.h"
#include "support/Server.h"
#include "support/StandIn.h"

namespace
{
TEST_F(FixedEntryTest, NoBoxOpensWhenTheCallerAsksForNoInterface)
{
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* name) : name(name) {}
        Case& Installed() { return Set(&Case::installed, true); }
        Case& Offset(UINT value) { return Set(&Case::offset, value); }
        Case& ExtendedRecord() { return Set(&Case::extendedRecord, true); }

        const char* name;
        bool installed = false;
        UINT offset = 0;
        bool extendedRecord = false;
    };
    const Case cases[] = {
        Case("About").Installed().Offset(kAbout),
        Case("About, extended record").Installed().Offset(kAbout).ExtendedRecord(),
        Case("missing installation").Offset(kMenuEditor),
        Case("missing installation, extended record").Offset(kAbout).ExtendedRecord(),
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

TEST_F(FixedEntryTest, StringVerbsAreRefusedBeforeAnythingElse)
{
    auto handler = HandlerWithMenu();
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* name) : name(name) {}
        Case& Installed() { return Set(&Case::installed, true); }
        Case& Verb(const char* value) { return Set(&Case::verb, value); }
        Case& Mask(DWORD value) { return Set(&Case::mask, value); }
        Case& WideVerb(const wchar_t* value) { return Set(&Case::wideVerb, value); }

        const char* name;
        bool installed = false;
        const char* verb = nullptr;
        DWORD mask = 0;
        const wchar_t* wideVerb = nullptr;
    };
    // The wide verb of an extended record is never looked at, Unicode flag or not.
    const Case cases[] = {
        Case("open, no installation").Verb("open"),
        Case("properties, no installation").Verb("properties"),
        Case("open, installed").Installed().Verb("open"),
        Case("wide offset beside a string verb")
            .Installed()
            .Verb("open")
            .Mask(CMIC_MASK_UNICODE)
            .WideVerb(MAKEINTRESOURCEW(kMenuEditor)),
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

TEST_F(ScriptRunTest, OffsetsMeanThePopupBuiltLast)
{
    WriteMenu("<menuItem><name>Single file script</name><target>C:\\Scripts\\single-file-script.lvs</target>"
              "<help>One file</help><scope max=\"1\">Files</scope></menuItem>\n"
              "<menuItem><name>Any selection</name><target>C:\\Scripts\\any.lvs</target>"
              "<help>Anything</help><scope>All</scope></menuItem>\n");
    const std::wstring folder = sandbox_.Folder().AddFolder(L"Docs");
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    ASSERT_EQ((std::vector<std::wstring>{L"Single file script", L"Any selection", L"-", L"Menu Editor...",
                                         L"About..."}),
              PopupTexts());

    // The same object, a folder selected now, and another id range.
    ComPtr<IShellExtInit> init;
    ASSERT_EQ(S_OK, handler->QueryInterface(IID_IShellExtInit, init.PutVoid()));
    ASSERT_EQ(S_OK, init->Initialize(nullptr, DropListSelection({folder}).Get(), nullptr));
    QueryOptions options;
    options.idCmdFirst = 900;
    menus_.push_back(QueryMenu(handler.Get(), options));
    ASSERT_EQ((std::vector<std::wstring>{L"Any selection", L"-", L"Menu Editor...", L"About..."}), PopupTexts());

    struct HelpLine
    {
        UINT offset;
        const wchar_t* help;
    };
    const auto helpAt = [](UINT offset, const wchar_t* help) { return HelpLine{offset, help}; };
    const HelpLine helpLines[] = {
        helpAt(0, L"Anything"),
        helpAt(2, L"Launch the Lorvane Menu Editor Utility"),
        helpAt(3, L"About the Lorvane Dynamic Shell Menu"),
    };
    for (const auto& [offset, help] : helpLines)
    {
        wchar_t text[64] = {};
        EXPECT_EQ(S_OK, handler->GetCommandString(offset, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(text), 64));
        EXPECT_STREQ(help, text) << "offset " << offset;
    }
    wchar_t none[8] = L"same";
    EXPECT_EQ(S_OK, handler->GetCommandString(4, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(none), 8));
    EXPECT_STREQ(L"same", none);

    const StandInRequest request = Pick(handler.Get(), 0);
    EXPECT_EQ(CommandLineFor(L"C:\\Scripts\\any.lvs", L"", request), request.commandLine);
    EXPECT_EQ(FileListBytes(&folder, 1), request.fileList);
    Invocation about = InvokeOffset(handler.Get(), 3);
    ASSERT_EQ(1u, about.boxes.size());
    EXPECT_EQ(LV_ABOUT_TITLE, CrLfLines(about.boxes[0].text).at(0));
    EXPECT_EQ(E_INVALIDARG, InvokeOffset(handler.Get(), 4).result);
}
}
