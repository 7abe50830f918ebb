// The registry-script runner against the real registry, on a scratch key of the user's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryProbe.h"
#include "win/Win32Handles.h"
#include "registration/Registrar.h"

namespace
{
// Deleted with everything below it before and after each test, so it must name a key that nothing
// else uses.
constexpr wchar_t kScratch[] = L"Software\\LorvaneScriptTests";
// Where HKCR entries land when the target is the current user; the machine's counterpart below
// must then stay absent.
constexpr wchar_t kUserClassesScratch[] = L"Software\\Classes\\LorvaneScriptTests";
constexpr wchar_t kMachineClassesScratch[] = L"SOFTWARE\\Classes\\LorvaneScriptTests";

// A script whose keys go below the scratch key.
std::wstring ScratchScript(const std::wstring& body)
{
    return L"HKCU { NoRemove Software { NoRemove LorvaneScriptTests { " + body + L" } } }";
}

std::wstring ScratchPath(const std::wstring& path)
{
    return path.empty() ? std::wstring(kScratch) : std::wstring(kScratch) + L"\\" + path;
}

// Makes a new registrar for each run, so no run depends on the object of an earlier one.
HRESULT RunScript(const std::wstring& script, ScriptMode mode, ClassesRootTarget target = ClassesRootTarget::Machine)
{
    return CRegistrar(target).RunScript(script, mode);
}

class ScratchKeyTest : public ::testing::Test
{
protected:
    // Cleaning beforehand too removes what an aborted run left behind.
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean()
    {
        DeleteKeyTree(HKEY_CURRENT_USER, kScratch);
        DeleteKeyTree(HKEY_CURRENT_USER, kUserClassesScratch);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, kMachineClassesScratch);
    }
};

// An entry made before the script runs: a string value, or the key alone when name is null.
struct Entry
{
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* data;
};

// One run of the script runner: the entries made first, the script body that goes below the
// scratch key, the mode, and the lines that must be left. The lines may stand in any order, as the
// test sorts them.
struct ApplierCase
{
    const char* name;
    std::vector<Entry> before;
    const wchar_t* body;
    ScriptMode mode;
    std::vector<std::wstring> after;  // the scratch key's snapshot
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the bytes of
// the struct.
void PrintTo(const ApplierCase& value, std::ostream* out)
{
    *out << value.name;
}

// In the scripts a doubled apostrophe stands for one and a doubled percent sign for one, so
// '%%TEMP%%\x' is expected as %TEMP%\x. Where Count is put in place beforehand it is a string
// although the script calls it a number: unregistering must remove it by name, whatever its type.
const ApplierCase kApplierCases[] = {
    {"RegisterWritesKeysAndValuesOfEachType",
     {},
     L"App = s 'Name' { val Count = d 5 val Path = e '%%TEMP%%\\x' Sub { val Text = s 'It''s' } }",
     ScriptMode::Register,
     {L"App\\", L"App\\@ = Name", L"App\\Count = dword:5", L"App\\Path = expand:%TEMP%\\x", L"App\\Sub\\",
      L"App\\Sub\\Text = It's"}},
    {"RegisterRebuildsForceRemoveKeysAndKeepsForeignEntriesOfOthers",
     {{L"App\\Old", L"Stray", L"x"}, {L"App", L"Foreign", L"y"}, {L"Plain\\Own", nullptr, nullptr},
      {L"Plain", L"Foreign", L"y"}, {L"Kept", L"Foreign", L"y"}},
     L"ForceRemove App = s 'New' Plain { val Mine = s 'm' } NoRemove Kept { val Mine = s 'm' }",
     ScriptMode::Register,
     {L"App\\", L"App\\@ = New", L"Kept\\", L"Kept\\Foreign = y", L"Kept\\Mine = m", L"Plain\\",
      L"Plain\\Foreign = y", L"Plain\\Mine = m", L"Plain\\Own\\"}},
    {"RegisterDeletesDeleteKeysWithTheirTrees",
     {{L"Old\\Deep", L"V", L"x"}},
     L"Delete Old Delete Absent Keep",
     ScriptMode::Register,
     {L"Keep\\"}},
    {"UnregisterRemovesEverythingTheScriptWrote",
     {{L"App", L"", L"Name"}, {L"App", L"Count", L"5"}, {L"App\\Sub", L"Text", L"x"}},
     L"App = s 'Name' { val Count = d 5 Sub { val Text = s 'x' } }",
     ScriptMode::Unregister,
     {}},
    {"UnregisterLeavesAPlainKeyHoldingForeignEntries",
     {{L"App", L"", L"Name"}, {L"App", L"Count", L"5"}, {L"App", L"Foreign", L"y"}, {L"App\\Other", nullptr, nullptr},
      {L"App\\Sub", L"Text", L"x"}},
     L"App = s 'Name' { val Count = d 5 Sub { val Text = s 'x' } }",
     ScriptMode::Unregister,
     {L"App\\", L"App\\Foreign = y", L"App\\Other\\"}},
    {"UnregisterKeepsANoRemoveKeyWithItsDefaultValue",
     {{L"Shared", L"", L"Keep"}, {L"Shared", L"Mine", L"m"}, {L"Shared\\Sub", L"V", L"x"}},
     L"NoRemove Shared = s 'Keep' { val Mine = s 'm' Sub { val V = s 'x' } }",
     ScriptMode::Unregister,
     {L"Shared\\", L"Shared\\@ = Keep"}},
    {"UnregisterDeletesAForceRemoveKeyWhole",
     {{L"App", L"Foreign", L"y"}, {L"App\\Deep\\Deeper", L"V", L"x"}, {L"Next", L"Foreign", L"y"}},
     L"ForceRemove App = s 'x'",
     ScriptMode::Unregister,
     {L"Next\\", L"Next\\Foreign = y"}},
    {"UnregisterLeavesDeleteKeysAlone",
     {{L"Old", L"V", L"x"}},
     L"Delete Old",
     ScriptMode::Unregister,
     {L"Old\\", L"Old\\V = x"}},
    {"UnregisterOfAbsentKeysCreatesNothing",
     {},
     L"App = s 'x' { Sub { val V = s 'y' } } NoRemove Shared { Deep } ForceRemove Gone",
     ScriptMode::Unregister,
     {}},
};

class ApplierCaseTest : public ScratchKeyTest, public ::testing::WithParamInterface<ApplierCase>
{
};

TEST_P(ApplierCaseTest, LeavesTheExpectedKeys)
{
    // A null data pointer belongs to an entry that is a key alone and must not reach the
    // std::wstring parameter.
    for (const Entry& entry : GetParam().before)
        PutString(HKEY_CURRENT_USER, ScratchPath(entry.path), entry.name, entry.data ? entry.data : L"");

    EXPECT_EQ(S_OK, RunScript(ScratchScript(GetParam().body), GetParam().mode));
    // An empty expectation is met both by an absent scratch key and by one that holds nothing.
    EXPECT_EQ(Sorted(GetParam().after), Snapshot(HKEY_CURRENT_USER, kScratch));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ScriptApplier, ApplierCaseTest, ::testing::ValuesIn(kApplierCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ScriptApplier = ScratchKeyTest;

TEST_F(ScriptApplier, MalformedScriptsChangeNothing)
{
    // The first block is well formed and only the text after it is broken. That the scratch key
    // stays absent shows that the whole script is read before anything is written.
    EXPECT_EQ(DISP_E_EXCEPTION, RunScript(ScratchScript(L"App = s 'x'") + L"\nHKCU {", ScriptMode::Register));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kScratch));

    // The same for unregistering: the unknown type q comes after a key that would otherwise have
    // been removed, and that key must keep its value.
    PutString(HKEY_CURRENT_USER, ScratchPath(L"App"), L"", L"x");
    EXPECT_EQ(DISP_E_EXCEPTION, RunScript(ScratchScript(L"App = s 'x' { val V = q 'y' }"), ScriptMode::Unregister));
    EXPECT_EQ(Sorted({L"App\\", L"App\\@ = x"}), Snapshot(HKEY_CURRENT_USER, kScratch));
}

TEST_F(ScriptApplier, FailureHalfWayIsReportedAndStopsThere)
{
    // The registry refuses a lasting key below a volatile one.
    PutString(HKEY_CURRENT_USER, kScratch, nullptr, L"");
    // Both handles are closed when the test body ends, before TearDown deletes the tree.
    RegKey scratch;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, kScratch, 0, KEY_WRITE, scratch.Put()));
    RegKey volatileKey;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(scratch.Get(), L"Volatile", 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                                               nullptr, volatileKey.Put(), nullptr));

    // First is written, Child is refused below the volatile key, and Last is never reached. What
    // was written before the failure stays, as RunScript itself takes nothing back.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CHILD_MUST_BE_VOLATILE),
              RunScript(ScratchScript(L"First Volatile { Child } Last"), ScriptMode::Register));
    EXPECT_EQ(Sorted({L"First\\", L"Volatile\\"}), Snapshot(HKEY_CURRENT_USER, kScratch));
}

// HKCR has no fixed place: the target passed to the registrar decides it, and both modes must
// decide alike, or unregistering would miss what registering wrote.
TEST_F(ScriptApplier, ClassesRootEntriesGoToTheUsersClassesPerUser)
{
    const std::wstring script = L"HKCR { LorvaneScriptTests = s 'x' { val V = d 1 } }";
    ASSERT_EQ(S_OK, RunScript(script, ScriptMode::Register, ClassesRootTarget::CurrentUser));
    EXPECT_EQ(Sorted({L"@ = x", L"V = dword:1"}), Snapshot(HKEY_CURRENT_USER, kUserClassesScratch));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMachineClassesScratch));

    // The key is a plain one holding only the script's own entries, so it goes once they are gone.
    ASSERT_EQ(S_OK, RunScript(script, ScriptMode::Unregister, ClassesRootTarget::CurrentUser));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUserClassesScratch));
}
}
