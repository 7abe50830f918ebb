// Finding the installed files through InstallLocation in the real registry.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/InstallLocation.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/HandleCount.h"
#include "shellhost/RegistryView.h"
#include "support/CaseBuilder.h"
#include "support/Sandbox.h"
#include "support/Server.h"
#include "win/Win32Handles.h"

namespace
{
constexpr wchar_t kApplication[] = L"Lorvane.exe";
constexpr wchar_t kDefinition[] = L"ShellMenu.xml";

struct Located
{
    bool found;
    std::wstring path;
};

// The field starts full of junk, so a missing terminator shows, and a guard after it
// shows a write past its end.
Located Locate(const wchar_t* fileName)
{
    struct
    {
        wchar_t path[MAX_PATH];
        wchar_t guard[8];
    } field;
    std::fill(std::begin(field.path), std::end(field.path), L'#');
    std::fill(std::begin(field.guard), std::end(field.guard), L'@');
    const bool found = LookUpInstalledFile(fileName, field.path) == InstallLookup::Found;
    EXPECT_TRUE(std::all_of(std::begin(field.guard), std::end(field.guard), [](wchar_t c) { return c == L'@'; }))
        << "written past the end of the field";
    const auto end = std::find(std::begin(field.path), std::end(field.path), L'\0');
    EXPECT_NE(std::end(field.path), end) << "the path must be terminated inside the field";
    return {found, std::wstring(std::begin(field.path), end)};
}

std::wstring DirectoryOfLength(size_t length)
{
    std::wstring directory = L"C:\\";
    directory.append(length - directory.size(), L'd');
    return directory;
}

// InstallLocation as an installer of the other architecture wrote it, removed again
// when the case ends.
class OtherViewInstallLocation
{
public:
    OtherViewInstallLocation(REGSAM view, const std::wstring& directory) : view_(view)
    {
        RegKey key;
        EXPECT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0,
                                                   KEY_SET_VALUE | view_, nullptr, key.Put(), nullptr));
        EXPECT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.Get(), L"InstallLocation", 0, REG_SZ,
                                                  reinterpret_cast<const BYTE*>(directory.c_str()),
                                                  static_cast<DWORD>((directory.size() + 1) * sizeof(wchar_t))));
    }
    ~OtherViewInstallLocation() { ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kProductKey, view_, 0); }
    OtherViewInstallLocation(const OtherViewInstallLocation&) = delete;
    OtherViewInstallLocation& operator=(const OtherViewInstallLocation&) = delete;

    std::wstring Read() const
    {
        RegKey key;
        wchar_t directory[MAX_PATH] = {};
        DWORD bytes = sizeof(directory) - sizeof(wchar_t);
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_QUERY_VALUE | view_, key.Put()) == ERROR_SUCCESS)
            ::RegQueryValueExW(key.Get(), L"InstallLocation", nullptr, nullptr, reinterpret_cast<BYTE*>(directory),
                               &bytes);
        return directory;
    }

private:
    static constexpr wchar_t kProductKey[] = L"SOFTWARE\\Kestrane Software\\Lorvane";

    REGSAM view_;
};

class InstallLocationTest : public ::testing::Test
{
protected:
    Sandbox sandbox_;
};

TEST_F(InstallLocationTest, TrailingBackslashMakesNoDifference)
{
    const std::wstring directory = sandbox_.InstallFolder();
    for (const std::wstring& stored : {directory, directory + L"\\"})
    {
        SCOPED_TRACE(::testing::Message() << "stored \"" << stored << "\"");
        sandbox_.SetInstallLocation(stored);

        const Located application = Locate(kApplication);
        EXPECT_TRUE(application.found);
        EXPECT_EQ(directory + L"\\Lorvane.exe", application.path);

        const Located definition = Locate(kDefinition);
        EXPECT_TRUE(definition.found);
        EXPECT_EQ(directory + L"\\ShellMenu.xml", definition.path);
    }
}

TEST_F(InstallLocationTest, JoinedPathMustFitWhole)
{
    // A file name joined to a directory of that many characters.
    struct Case : CaseBuilder<Case>
    {
        Case(const wchar_t* fileName, size_t directoryLength) : fileName(fileName), directoryLength(directoryLength) {}
        Case& TrailingBackslash() { return Set(&Case::trailingBackslash, true); }
        Case& Found() { return Set(&Case::found, true); }

        const wchar_t* fileName;
        size_t directoryLength;
        bool trailingBackslash = false;
        bool found = false;
    };
    const auto application = [](size_t directoryLength) { return Case(kApplication, directoryLength); };
    const auto definition = [](size_t directoryLength) { return Case(kDefinition, directoryLength); };
    const Case cases[] = {
        application(247).Found(),
        application(247).TrailingBackslash().Found(),
        application(248),
        application(248).TrailingBackslash(),
        definition(245).Found(),
        definition(246),
        application(259),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.fileName << " after " << c.directoryLength << " characters"
                                          << (c.trailingBackslash ? " and a backslash" : ""));
        const std::wstring directory = DirectoryOfLength(c.directoryLength);
        sandbox_.SetInstallLocation(c.trailingBackslash ? directory + L"\\" : directory);

        const Located located = Locate(c.fileName);
        EXPECT_EQ(c.found, located.found);
        if (c.found)
        {
            EXPECT_EQ(directory + L"\\" + c.fileName, located.path);
            EXPECT_EQ(static_cast<size_t>(MAX_PATH - 1), located.path.size());
        }
        else
        {
            EXPECT_EQ(L"", located.path);
        }
    }
}

TEST_F(InstallLocationTest, ValuesThatDoNotFitTheFieldAreRefused)
{
    for (size_t length : {size_t(MAX_PATH), size_t(300), size_t(1000)})
    {
        SCOPED_TRACE(length);
        sandbox_.SetInstallLocation(DirectoryOfLength(length));
        const Located located = Locate(kApplication);
        EXPECT_FALSE(located.found);
        EXPECT_EQ(L"", located.path);
    }

    // All 260 characters filled and no terminator: the value may have been longer. As
    // text the registry may answer that it needs room for one; as binary data it
    // fills the field exactly.
    const std::wstring fullField = DirectoryOfLength(MAX_PATH);
    for (DWORD type : {DWORD{REG_SZ}, DWORD{REG_BINARY}})
    {
        SCOPED_TRACE(::testing::Message() << "260 characters, type " << type);
        sandbox_.SetInstallLocationData(fullField.data(), MAX_PATH * sizeof(wchar_t), type);
        const Located unterminated = Locate(kApplication);
        EXPECT_FALSE(unterminated.found);
        EXPECT_EQ(L"", unterminated.path);
    }
}

TEST_F(InstallLocationTest, UnterminatedValueThatFitsIsTerminated)
{
    for (size_t length : {size_t(10), size_t(247)})
    {
        SCOPED_TRACE(length);
        const std::wstring directory = DirectoryOfLength(length);
        sandbox_.SetInstallLocationData(directory.data(), static_cast<DWORD>(directory.size() * sizeof(wchar_t)),
                                        REG_SZ);
        const Located located = Locate(kApplication);
        EXPECT_TRUE(located.found);
        EXPECT_EQ(directory + L"\\Lorvane.exe", located.path);
    }
}

TEST_F(InstallLocationTest, TypeIsNotExaminedAndNothingIsExpanded)
{
    const std::wstring expandable = L"%ProgramFiles%\\Lorvane";
    sandbox_.SetInstallLocation(expandable, REG_EXPAND_SZ);
    const Located unexpanded = Locate(kApplication);
    EXPECT_TRUE(unexpanded.found);
    EXPECT_EQ(L"%ProgramFiles%\\Lorvane\\Lorvane.exe", unexpanded.path);

    const std::wstring directory = sandbox_.InstallFolder();
    sandbox_.SetInstallLocationData(directory.c_str(), static_cast<DWORD>((directory.size() + 1) * sizeof(wchar_t)),
                                    REG_BINARY);
    const Located binary = Locate(kDefinition);
    EXPECT_TRUE(binary.found);
    EXPECT_EQ(directory + L"\\ShellMenu.xml", binary.path);
}

TEST_F(InstallLocationTest, EmptyValueLocatesNothing)
{
    sandbox_.SetInstallLocation(L"");
    const Located terminated = Locate(kApplication);
    EXPECT_FALSE(terminated.found);
    EXPECT_EQ(L"", terminated.path);

    sandbox_.SetInstallLocationData(nullptr, 0, REG_SZ);
    const Located noData = Locate(kApplication);
    EXPECT_FALSE(noData.found);
    EXPECT_EQ(L"", noData.path);
}

TEST_F(InstallLocationTest, MissingKeyOrValueLocatesNothing)
{
    const Located noKey = Locate(kApplication);
    EXPECT_FALSE(noKey.found);
    EXPECT_EQ(L"", noKey.path);

    // The key alone, without the value.
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Kestrane Software\\Lorvane",
                                               L"Other", REG_SZ, L"", sizeof(wchar_t)));
    const Located noValue = Locate(kApplication);
    EXPECT_FALSE(noValue.found);
    EXPECT_EQ(L"", noValue.path);
}

TEST_F(InstallLocationTest, EveryCallReadsTheRegistryAfresh)
{
    sandbox_.SetInstallLocation(L"C:\\First");
    EXPECT_EQ(L"C:\\First\\Lorvane.exe", Locate(kApplication).path);

    sandbox_.SetInstallLocation(L"D:\\Second\\");
    EXPECT_EQ(L"D:\\Second\\Lorvane.exe", Locate(kApplication).path);

    sandbox_.RemoveProductKey();
    EXPECT_FALSE(Locate(kApplication).found);

    sandbox_.SetInstallLocation(L"C:\\Third");
    const Located again = Locate(kApplication);
    EXPECT_TRUE(again.found);
    EXPECT_EQ(L"C:\\Third\\Lorvane.exe", again.path);
}

TEST_F(InstallLocationTest, NoKeyIsLeftOpen)
{
    if (ListedHandles() < 0)
        GTEST_SKIP() << "the host does not list open handles";

    sandbox_.SetInstallLocation(DirectoryOfLength(248));
    Locate(kApplication); // a first call may open the hive's own handle once
    const long long before = ListedHandles();
    for (int i = 0; i < 20; ++i)
    {
        Locate(kApplication); // read, but the joined path does not fit
        sandbox_.SetInstallLocation(L"C:\\Lorvane");
        Locate(kApplication); // found
        sandbox_.SetInstallLocation(DirectoryOfLength(300));
        Locate(kApplication); // value too long
        sandbox_.RemoveProductKey();
        Locate(kApplication); // no key
        sandbox_.SetInstallLocation(DirectoryOfLength(248));
    }
    EXPECT_EQ(before, ListedHandles());
}

// A 32-bit installer writes the value into the 32-bit view. The 32-bit module reads
// that view alone, as its own; the 64-bit module reads its own view first and then
// the 32-bit one.
TEST_F(InstallLocationTest, The64BitModuleAlsoReadsThe32BitView)
{
    const REGSAM otherView = OtherRegistryView();
    if (otherView == 0)
        GTEST_SKIP() << "32-bit Windows has a single registry view";
    const bool readsOtherView = otherView == KEY_WOW64_32KEY;

    OtherViewInstallLocation other(otherView, sandbox_.InstallFolder());
    EXPECT_EQ(readsOtherView, Locate(kApplication).found);
    if (readsOtherView)
    {
        EXPECT_EQ(sandbox_.InstallFolder() + L"\\ShellMenu.xml", Locate(kDefinition).path);
    }

    // The real DLL builds its popup from the definition file found there, or gives up.
    Sandbox::WriteDefinition(sandbox_.InstalledDefinition(),
                             "<ShellMenu><menuItem><name>Installed entry</name>"
                             "<target>C:\\x.lvs</target></menuItem></ShellMenu>");
    auto handler = NewHandler(ShellSelection({sandbox_.Folder().AddFile(L"a.txt")}).Get());
    RightClick click = QueryMenu(handler.Get());
    const std::vector<std::wstring> expected =
        readsOtherView ? std::vector<std::wstring>{L"Installed entry", L"-", L"Menu Editor...", L"About..."}
                       : std::vector<std::wstring>{};
    EXPECT_EQ(expected, MenuTexts(click.popup));

    // The module's own view wins where both hold the value.
    sandbox_.SetInstallLocation(L"C:\\Own View");
    EXPECT_EQ(L"C:\\Own View\\Lorvane.exe", Locate(kApplication).path);
    EXPECT_EQ(L"C:\\Own View\\ShellMenu.xml", Locate(kDefinition).path);
    EXPECT_EQ(sandbox_.InstallFolder(), other.Read());
}
}
