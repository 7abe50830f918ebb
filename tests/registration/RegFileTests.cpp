// A registry script written as a .reg file, judged against the registrar itself: reg.exe
// importing the file leaves what running the script leaves, registering and
// unregistering alike.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryProbe.h"
#include "registration/RegFile.h"
#include "registration/Registrar.h"
#include "shellhost/TempFolder.h"
#include "support/ConsoleProgram.h"

namespace
{
constexpr wchar_t kScratch[] = L"Software\\LorvaneRegFileTests";

// Names and data that a .reg file must escape, numbers, a key with nothing in it, a
// key written and removed whole, one that registering deletes, and a key whose other
// values outlive the script.
constexpr wchar_t kScript[] = LR"(HKCU { NoRemove Software { NoRemove LorvaneRegFileTests {
    Delete Stale
    val Count = d 42
    val 'A "name" with = and \' = s 'C:\Tools\"x" it''s'
    ForceRemove Tool = s 'C:\Program Files\Tool\'
    {
        Empty
        val Size = d 0xFFFFFFFF
    }
} } })";

RegistryScript Parsed(const wchar_t* text)
{
    ScriptParseResult parsed = ParseRegistryScript(text, {});
    EXPECT_FALSE(parsed.error) << parsed.error->message;
    return parsed.script;
}

// What an older registration left, which registering deletes.
void AddStaleKey()
{
    PutString(HKEY_CURRENT_USER, std::wstring(kScratch) + L"\\Stale\\Below", L"Old", L"left");
}

// The registrar's own run of the script.
std::vector<std::wstring> AfterRunning(ScriptMode mode)
{
    if (mode == ScriptMode::Register)
        AddStaleKey();
    EXPECT_EQ(S_OK, CRegistrar(ClassesRootTarget::Machine).RunScript(kScript, mode));
    return Snapshot(HKEY_CURRENT_USER, kScratch);
}

// reg.exe's import of the script's file, of this test's own architecture.
std::vector<std::wstring> AfterImporting(ScriptMode mode)
{
    if (mode == ScriptMode::Register)
        AddStaleKey();
    const RegFile file = WriteRegFile(Parsed(kScript), mode, L"A comment\nof two lines");
    EXPECT_EQ(L"", file.error);
    const TempFolder folder;
    const std::wstring path = folder.AddFile(L"entries.reg", file.text);
    wchar_t system[MAX_PATH] = {};
    EXPECT_NE(0u, ::GetSystemDirectoryW(system, MAX_PATH));
    const ProgramRun run = RunConsoleProgram(std::wstring(system) + L"\\reg.exe", L"import " + QuoteArgument(path));
    EXPECT_EQ(0u, run.exitCode) << run.output;
    return Snapshot(HKEY_CURRENT_USER, kScratch);
}

// What another program keeps in the key that the script does not own.
void AddForeignValue()
{
    PutString(HKEY_CURRENT_USER, kScratch, L"Foreign", L"kept");
}

class RegFileTest : public ::testing::Test
{
protected:
    void SetUp() override { DeleteKeyTree(HKEY_CURRENT_USER, kScratch); }
    void TearDown() override { DeleteKeyTree(HKEY_CURRENT_USER, kScratch); }
};

TEST_F(RegFileTest, ImportingItLeavesWhatRunningTheScriptLeaves)
{
    const std::vector<std::wstring> registered = AfterRunning(ScriptMode::Register);
    ASSERT_EQ(6u, registered.size()) << "the script wrote too little to judge the file by";
    DeleteKeyTree(HKEY_CURRENT_USER, kScratch);
    EXPECT_EQ(registered, AfterImporting(ScriptMode::Register));

    AddForeignValue();
    const std::vector<std::wstring> unregistered = AfterRunning(ScriptMode::Unregister);
    EXPECT_EQ(std::vector<std::wstring>{L"Foreign = kept"}, unregistered);
    DeleteKeyTree(HKEY_CURRENT_USER, kScratch);
    AfterRunning(ScriptMode::Register);
    AddForeignValue();
    EXPECT_EQ(unregistered, AfterImporting(ScriptMode::Unregister));
}

TEST_F(RegFileTest, WhatAFileCannotSayIsRefusedWithItsKey)
{
    const struct
    {
        const char* what;
        const wchar_t* script;
        ScriptMode mode;
        std::wstring error;  // how the error begins
    } cases[] = {
        {"a plain key, removed only when left empty", L"HKCU { NoRemove Software { Plain { val x = s 'y' } } }",
         ScriptMode::Unregister, L"HKEY_CURRENT_USER\\Software\\Plain: a plain key"},
        {"an expandable string", L"HKCU { NoRemove Software { ForceRemove Tool = e '%%TEMP%%' } }",
         ScriptMode::Register, L"HKEY_CURRENT_USER\\Software\\Tool: an expandable string"},
        {"a letter beyond ASCII", L"HKCU { NoRemove Software { ForceRemove Tool = s 'Caf\u00e9' } }",
         ScriptMode::Register, L"HKEY_CURRENT_USER\\Software\\Tool: text beyond printable ASCII"},
        {"a line break in a name", L"HKCU { NoRemove Software { ForceRemove 'Two\nLines' } }", ScriptMode::Register,
         L"HKEY_CURRENT_USER\\Software\\Two\nLines: text beyond printable ASCII"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RegFile file = WriteRegFile(Parsed(c.script), c.mode, L"");
        EXPECT_EQ(0u, file.error.find(c.error)) << file.error;
        EXPECT_EQ("", file.text);
    }
}
}
