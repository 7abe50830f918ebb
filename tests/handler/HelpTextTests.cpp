// The help lines the shell asks for while the pointer moves over the popup.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "support/CaseBuilder.h"
#include "support/PickFixtures.h"
#include "support/Sandbox.h"
#include "support/Server.h"

namespace
{
constexpr char kUntouched = '\xCC';
constexpr size_t kBufferBytes = 256;
// Bit 16 of a 32-bit offset, bit 32 of a 64-bit one: the first that a narrowing cast drops.
constexpr UINT_PTR kHalfWidthBit = UINT_PTR{1} << (4 * sizeof(UINT_PTR));

// The caller's buffer, filled with a pattern so that every byte written shows.
struct HelpBuffer
{
    std::vector<char> bytes = std::vector<char>(kBufferBytes, kUntouched);

    CHAR* Get() { return bytes.data(); }
    bool Untouched() const
    {
        for (char byte : bytes)
            if (byte != kUntouched)
                return false;
        return true;
    }
    std::wstring Wide() const { return reinterpret_cast<const wchar_t*>(bytes.data()); }
    std::string Narrow() const { return bytes.data(); }
    // Everything after the text and its terminator is as it was.
    bool UntouchedFrom(size_t byte) const
    {
        for (size_t at = byte; at < bytes.size(); ++at)
            if (bytes[at] != kUntouched)
                return false;
        return true;
    }
};

class HelpTextTest : public ::testing::Test
{
protected:
    ComPtr<IContextMenu> Handler(bool buildMenu)
    {
        auto handler = NewHandler(ShellSelection({sandbox_.Folder().AddFile(L"notes.txt")}).Get());
        if (buildMenu)
        {
            Sandbox::WriteDefinition(sandbox_.RoamingDefinition(), MenuFile(""));
            EXPECT_EQ(4u, QueryMenu(handler.Get()).IdsUsed());
        }
        return handler;
    }

    Sandbox sandbox_;
};

TEST_F(HelpTextTest, FixedEntriesAnswerInBothForms)
{
    // The help line asked for at an offset, in one of the two forms.
    struct Case : CaseBuilder<Case>
    {
        Case(UINT type, UINT offset) : type(type), offset(offset) {}
        Case& Capacity(UINT value) { return Set(&Case::capacity, value); }
        Case& Expected(const char* value) { return Set(&Case::expected, value); }

        UINT type;
        UINT offset;
        UINT capacity = 64;
        const char* expected = "";
    };
    const auto wide = [](UINT offset) { return Case(GCS_HELPTEXTW, offset); };
    const auto narrow = [](UINT offset) { return Case(GCS_HELPTEXTA, offset); };
    const Case cases[] = {
        wide(0).Expected("Launch the Lorvane Menu Editor Utility"),
        wide(1).Expected("About the Lorvane Dynamic Shell Menu"),
        narrow(0).Expected("Launch the Lorvane Menu Editor Utility"),
        narrow(1).Expected("About the Lorvane Dynamic Shell Menu"),
        // Cut to the capacity less one, then terminated.
        wide(1).Capacity(10).Expected("About the"),
        narrow(1).Capacity(10).Expected("About the"),
        wide(0).Capacity(1).Expected(""),
        narrow(0).Capacity(1).Expected(""),
    };
    auto handler = Handler(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << ", type " << c.type << ", capacity "
                                          << c.capacity);
        HelpBuffer buffer;
        EXPECT_EQ(S_OK, handler->GetCommandString(c.offset, c.type, nullptr, buffer.Get(), c.capacity));
        const size_t length = std::strlen(c.expected);
        if (c.type == GCS_HELPTEXTW)
        {
            EXPECT_EQ(std::wstring(c.expected, c.expected + length), buffer.Wide());
            EXPECT_TRUE(buffer.UntouchedFrom((length + 1) * sizeof(wchar_t)));
        }
        else
        {
            EXPECT_EQ(c.expected, buffer.Narrow());
            EXPECT_TRUE(buffer.UntouchedFrom(length + 1));
        }
    }
}

TEST_F(HelpTextTest, OffsetsWithoutHelpLeaveTheBufferAlone)
{
    struct Case : CaseBuilder<Case>
    {
        Case(bool buildMenu, UINT_PTR offset) : buildMenu(buildMenu), offset(offset) {}
        Case& Capacity(UINT value) { return Set(&Case::capacity, value); }

        bool buildMenu;
        UINT_PTR offset;
        UINT capacity = 64;
    };
    const auto built = [](UINT_PTR offset) { return Case(true, offset); };
    // No popup built: the fixed entries have no offsets yet.
    const auto unbuilt = [](UINT_PTR offset) { return Case(false, offset); };
    const Case cases[] = {
        built(2), // one past the fixed entries
        built(0xFFFF),
        built(0x10001), // "About..." in the low 16 bits, but more above them
        built(kHalfWidthBit),
        built(1).Capacity(0), // no room at all: not even a terminator
        unbuilt(0),
        unbuilt(1),
        unbuilt(0xFFFFFFFF),
    };
    for (const Case& c : cases)
    {
        auto handler = Handler(c.buildMenu);
        for (UINT type : {UINT{GCS_HELPTEXTW}, UINT{GCS_HELPTEXTA}})
        {
            SCOPED_TRACE(::testing::Message() << "built " << c.buildMenu << ", offset " << c.offset << ", type "
                                              << type);
            HelpBuffer buffer;
            EXPECT_EQ(S_OK, handler->GetCommandString(c.offset, type, nullptr, buffer.Get(), c.capacity));
            EXPECT_TRUE(buffer.Untouched());
        }
    }
}

TEST_F(HelpTextTest, OtherRequestsAreRefusedWithTheBufferUntouched)
{
    auto handler = Handler(true);
    for (UINT type : {UINT{GCS_VERBA}, UINT{GCS_VALIDATEA}, UINT{GCS_VERBW}, UINT{GCS_VALIDATEW}, 3u, 7u, 0x10u,
                      0xFFFFFFFFu})
        for (UINT offset : {0u, 1u, 2u})
        {
            SCOPED_TRACE(::testing::Message() << "type " << type << ", offset " << offset);
            HelpBuffer buffer;
            EXPECT_EQ(E_INVALIDARG, handler->GetCommandString(offset, type, nullptr, buffer.Get(), 64));
            EXPECT_TRUE(buffer.Untouched());
        }
}

TEST_F(HelpTextTest, NullBufferIsRefusedUnlessItHasNoRoom)
{
    auto handler = Handler(true);
    for (UINT type : {UINT{GCS_HELPTEXTW}, UINT{GCS_HELPTEXTA}})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(E_INVALIDARG, handler->GetCommandString(1, type, nullptr, nullptr, 10));
        EXPECT_EQ(S_OK, handler->GetCommandString(1, type, nullptr, nullptr, 0));
    }
}

TEST_F(ScriptRunTest, HelpLinesOfDefinitionEntries)
{
    WriteMenu(MenuItem(ItemNamed(L"Run").Target(L"C:\\Scripts\\run.lvs").Help(L"Runs the tidy script")) + Separator() +
              "<menuItem><name>No help</name><target>C:\\x.lvs</target></menuItem>\n" +
              MenuItem(ItemNamed(L"Empty help").Target(L"C:\\x.lvs")) +
              MenuItem(ItemNamed(L"Japanese").Target(L"C:\\x.lvs").Help(L"\x65E5\x672C\x8A9E caf\x00E9")));
    auto handler = Handler({sandbox_.Folder().AddFile(L"a.txt")});
    ASSERT_EQ(8u, PopupTexts().size());

    wchar_t wide[64] = {};
    EXPECT_EQ(S_OK, handler->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 64));
    EXPECT_STREQ(L"Runs the tidy script", wide);
    EXPECT_EQ(S_OK, handler->GetCommandString(4, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 64));
    EXPECT_STREQ(L"\x65E5\x672C\x8A9E caf\x00E9", wide);
    EXPECT_EQ(S_OK, handler->GetCommandString(6, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 64));
    EXPECT_STREQ(L"Launch the Lorvane Menu Editor Utility", wide);
    EXPECT_EQ(S_OK, handler->GetCommandString(7, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(wide), 64));
    EXPECT_STREQ(L"About the Lorvane Dynamic Shell Menu", wide);

    // The separator, no help element, empty help, the fixed entries' separator, one past all.
    for (UINT offset : {1u, 2u, 3u, 5u, 8u})
        for (UINT type : {UINT{GCS_HELPTEXTW}, UINT{GCS_HELPTEXTA}})
        {
            SCOPED_TRACE(::testing::Message() << "offset " << offset << ", type " << type);
            char buffer[64];
            std::memset(buffer, 0x5A, sizeof(buffer));
            EXPECT_EQ(S_OK, handler->GetCommandString(offset, type, nullptr, buffer, 32));
            EXPECT_EQ(std::string(64, '\x5A'), std::string(buffer, 64));
        }

    // Characters the ANSI code page lacks become its substitute.
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the narrow help line is checked in code page 1252, this is " << ::GetACP();
    char narrow[64] = {};
    EXPECT_EQ(S_OK, handler->GetCommandString(4, GCS_HELPTEXTA, nullptr, narrow, 64));
    EXPECT_STREQ("??? caf\xE9", narrow);
}
}
