// The shell entries' script read as their table: what each entry says, and the scripts
// that say something else, which are refused with the key at fault.
#include <gtest/gtest.h>

#include <string>

#include "registration/ShellEntries.h"

namespace
{
TEST(ShellEntries, EachHandlerKeySaysItsItemTypeAndEachValueBelowHklmIsAnApproval)
{
    const ShellEntryTable table = ReadShellEntries(
        L"HKCR { NoRemove Directory { NoRemove Background { NoRemove shellex { NoRemove ContextMenuHandlers {"
        L"  ForceRemove Tool = s '{1}' } } }"
        L"  NoRemove ShellEx { NoRemove contextmenuhandlers { ForceRemove Tool = s '{2}' } } } } "
        L"HKLM { NoRemove SOFTWARE { NoRemove Approved { val {1} = s 'Tool' val {2} = s 'Other' } } }");
    ASSERT_EQ(L"", table.error);
    ASSERT_EQ(2u, table.handlers.size());
    EXPECT_EQ(L"Directory\\Background", table.handlers[0].itemType);
    EXPECT_EQ(L"Directory\\Background\\shellex\\ContextMenuHandlers\\Tool", table.handlers[0].key);
    EXPECT_EQ(L"{1}", table.handlers[0].handlerClass);
    EXPECT_EQ(L"Directory", table.handlers[1].itemType);
    EXPECT_EQ(L"Directory\\ShellEx\\contextmenuhandlers\\Tool", table.handlers[1].key);
    ASSERT_EQ(2u, table.approvals.size());
    EXPECT_EQ(L"SOFTWARE\\Approved", table.approvals[1].key);
    EXPECT_EQ(L"{2}", table.approvals[1].name);
    EXPECT_EQ(L"Other", table.approvals[1].text);
}

TEST(ShellEntries, ATableThatSaysSomethingElseIsRefusedWithItsKey)
{
    const struct
    {
        const char* what;
        const wchar_t* script;
        std::wstring error;  // how the error begins
    } cases[] = {
        {"a handler key that registering would not rebuild",
         L"HKCR { NoRemove * { NoRemove shellex { NoRemove ContextMenuHandlers { Tool = s '{1}' } } } }",
         L"HKCR\\*\\shellex\\ContextMenuHandlers\\Tool is neither a handler entry"},
        {"a handler key outside ContextMenuHandlers",
         L"HKCR { NoRemove * { NoRemove shellex { ForceRemove Tool = s '{1}' } } }",
         L"HKCR\\*\\shellex\\Tool is neither a handler entry"},
        {"a handler key with a value beside its class",
         L"HKCR { NoRemove * { NoRemove shellex { NoRemove ContextMenuHandlers { ForceRemove Tool = s '{1}' "
         L"{ val Extra = s 'x' } } } } }",
         L"HKCR\\*\\shellex\\ContextMenuHandlers\\Tool is neither a handler entry"},
        {"a key that leads to no entry", L"HKCR { NoRemove Directory { } }", L"HKCR\\Directory is neither"},
        {"an approval that is no string", L"HKLM { NoRemove SOFTWARE { val {1} = d 1 } }",
         L"HKLM\\SOFTWARE: the approval {1} is no string value"},
        {"a key below HKLM that holds no approval", L"HKLM { NoRemove SOFTWARE { NoRemove Empty } }",
         L"HKLM\\SOFTWARE\\Empty is no NoRemove key"},
        {"another root", L"HKCU { NoRemove Software { val x = s 'y' } }", L"the shell entries go below HKCR and HKLM"},
        {"a malformed script", L"HKCR\n{\n    NoRemove *\n", L"line 4: missing '}'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ShellEntryTable table = ReadShellEntries(c.script);
        EXPECT_EQ(0u, table.error.find(c.error)) << table.error;
        EXPECT_TRUE(table.handlers.empty());
        EXPECT_TRUE(table.approvals.empty());
    }
}
}
