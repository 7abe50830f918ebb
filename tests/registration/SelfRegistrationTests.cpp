// DllRegisterServer, DllUnregisterServer and DllInstall of the real DLL, called by
// regsvr32 or directly, judged by the keys and values they leave in the registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Guids.h"
#include "RegistryProbe.h"
#include "registration/ShellEntries.h"
#include "shellhost/RegistryView.h"
#include "shellhost/TempFolder.h"
#include "support/Server.h"
#include "win/FullPath.h"
#include "win/Win32Handles.h"

namespace
{
using RegisterFunction = HRESULT(STDAPICALLTYPE*)();
using InstallFunction = HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR);

// A locale for the tests to set on the thread before a call, so that one changed and not put back
// is noticed.
const LCID kGerman = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);

// Where class registrations of the machine and of the user live.
struct Hive
{
    const char* name;
    HKEY root;
    // Ends with a backslash, so that key names can be appended as they are.
    std::wstring classes;

    // The default is the context menu handler, the class that most single-class checks use.
    std::wstring ClassKey(REFCLSID clsid = CLSID_LorvaneContextHandler) const
    {
        return classes + L"CLSID\\" + GuidText(clsid);
    }
    std::wstring AppIdKey() const { return classes + L"AppID\\" + kAppIdString; }
    std::wstring DllAppIdKey() const { return classes + L"AppID\\LVShellExt.DLL"; }
};

// The same keys under two roots. A test checks the hive it did not choose as well, so that entries
// written to the wrong one are noticed.
const Hive kMachine{"machine", HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\"};
const Hive kUser{"user", HKEY_CURRENT_USER, L"Software\\Classes\\"};

// The server's classes, each with the name its class key carries.
struct ServerClass
{
    // Points at the CLSID constant itself, which lasts as long as the program.
    const CLSID* clsid;
    const wchar_t* name;
};

const ServerClass kClasses[] = {
    {&CLSID_LorvaneContextHandler, L"Lorvane Context Menu Handler"},
    {&CLSID_LorvaneExplorerCommand, L"Lorvane Explorer Command"},
};

// Exactly the entries of a registration for this DLL path, and no type library.
void ExpectRegistered(const Hive& hive, const std::wstring& dllPath)
{
    SCOPED_TRACE(std::string("registered per ") + hive.name);
    for (const ServerClass& serverClass : kClasses)
    {
        // The whole class key is compared, not looked up value by value, so an extra value or
        // subkey fails as surely as a missing one.
        EXPECT_EQ(Sorted({std::wstring(L"@ = ") + serverClass.name, L"InprocServer32\\",
                          L"InprocServer32\\@ = " + dllPath, L"InprocServer32\\ThreadingModel = Apartment"}),
                  Snapshot(hive.root, hive.ClassKey(*serverClass.clsid)));
    }
    EXPECT_EQ(std::vector<std::wstring>{L"@ = LVShellExt"}, Snapshot(hive.root, hive.AppIdKey()));
    // The key named after the DLL only points to the AppID key checked above; it has no default
    // value.
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(L"AppID = ") + kAppIdString},
              Snapshot(hive.root, hive.DllAppIdKey()));
    // Looked for on their own, because these keys lie outside the ones compared above.
    EXPECT_FALSE(KeyExists(hive.root, hive.classes + L"TypeLib\\" + GuidText(LIBID_LVShellExtLib)));
    EXPECT_FALSE(KeyExists(hive.root, hive.classes + L"Interface\\" + GuidText(IID_ILorvaneContextHandler)));
}

// Checks the server's own keys only. The CLSID and AppID folders above them are shared and may
// stay.
void ExpectNothingRegistered(const Hive& hive)
{
    SCOPED_TRACE(std::string("nothing registered per ") + hive.name);
    for (const ServerClass& serverClass : kClasses)
        EXPECT_FALSE(KeyExists(hive.root, hive.ClassKey(*serverClass.clsid)));
    EXPECT_FALSE(KeyExists(hive.root, hive.AppIdKey()));
    EXPECT_FALSE(KeyExists(hive.root, hive.DllAppIdKey()));
    EXPECT_FALSE(KeyExists(hive.root, hive.classes + L"TypeLib\\" + GuidText(LIBID_LVShellExtLib)));
}

// Works in this process's registry view and does not mind absent keys, so it can run before a test
// as well as after it.
void RemoveEntries(const Hive& hive)
{
    for (const ServerClass& serverClass : kClasses)
        DeleteKeyTree(hive.root, hive.ClassKey(*serverClass.clsid));
    DeleteKeyTree(hive.root, hive.AppIdKey());
    DeleteKeyTree(hive.root, hive.DllAppIdKey());
}

// True for a 32-bit process on 64-bit Windows. Two processes with the same answer on one machine
// see the same registry view.
bool UnderWow64(HANDLE process)
{
    BOOL wow64 = FALSE;
    EXPECT_TRUE(::IsWow64Process(process, &wow64)) << "error " << ::GetLastError();
    return wow64 != FALSE;
}

// Starts a program of the Wine prefix and waits for its exit code. The program must
// be of this test's own architecture, so that it works in the same registry view.
DWORD RunAndWait(std::wstring commandLine)
{
    // The command line is taken by value because CreateProcessW may write into the buffer it is
    // given.
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // Started suspended, so that the architecture is compared before the program has run any of
    // its own code.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                          &startup, &process))
    {
        ADD_FAILURE() << "could not start " << commandLine << ", error " << ::GetLastError();
        // A value that no caller takes for success, as they expect 0.
        return MAXDWORD;
    }
    KernelHandle processHandle(process.hProcess);
    KernelHandle threadHandle(process.hThread);
    // Only an expectation: the function goes on after a mismatch, so the process is resumed and
    // does not stay suspended for good.
    EXPECT_EQ(UnderWow64(::GetCurrentProcess()), UnderWow64(processHandle.Get()))
        << commandLine << " is not of this test's architecture";
    ::ResumeThread(threadHandle.Get());
    // Waits two minutes at most. A program still running then reports STILL_ACTIVE, 259, as its
    // exit code, so the caller's comparison with 0 fails too.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(processHandle.Get(), 120000)) << commandLine;
    DWORD exitCode = MAXDWORD;
    ::GetExitCodeProcess(processHandle.Get(), &exitCode);
    return exitCode;
}

// A program of the system folder, of this test's own architecture: a 32-bit caller
// on 64-bit Windows has System32 redirected to SysWOW64.
std::wstring SystemProgram(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // The call returns 0 on failure and the size it needs when the buffer is too small, so both
    // ends of the range are checked.
    EXPECT_TRUE(length > 0 && length < MAX_PATH) << "error " << ::GetLastError();
    return L"\"" + std::wstring(folder) + L"\\" + name + L"\"";
}

// The path is quoted because it may hold blanks. The result is the exit code of regsvr32, 0 on
// success.
DWORD Regsvr32(const std::wstring& options, const std::wstring& dllPath)
{
    return RunAndWait(SystemProgram(L"regsvr32.exe") + L" " + options + L" \"" + dllPath + L"\"");
}

// The three registration exports of one loaded server.
struct RegistrationExports
{
    // Keeps only the addresses of the exports, not the server, so the DLL must stay loaded for as
    // long as this object is used.
    explicit RegistrationExports(const ServerDll& server)
        : registerServer(reinterpret_cast<RegisterFunction>(server.Export("DllRegisterServer"))),
          unregisterServer(reinterpret_cast<RegisterFunction>(server.Export("DllUnregisterServer"))),
          install(reinterpret_cast<InstallFunction>(server.Export("DllInstall")))
    {
    }

    // A missing export gives an error code that the tests then report, instead of a call through a
    // null pointer.
    HRESULT Register() const { return registerServer ? registerServer() : E_UNEXPECTED; }
    HRESULT Unregister() const { return unregisterServer ? unregisterServer() : E_UNEXPECTED; }
    HRESULT Install(bool on, const wchar_t* commandLine) const
    {
        return install ? install(on ? TRUE : FALSE, commandLine) : E_UNEXPECTED;
    }

    RegisterFunction registerServer;
    RegisterFunction unregisterServer;
    InstallFunction install;
};

// For tests that register per machine. Turning on the per-user switch here would carry over to
// later calls in this process, so tests that need it load a ServerCopy instead.
RegistrationExports BuiltServer()
{
    return RegistrationExports(Server());
}

// A private copy of the built DLL loaded from a folder of the case's choosing. Its
// per-user switch starts off, as in a fresh process, whatever other copies did.
class ServerCopy
{
public:
    // The order matters: path_ is built first, Copied then puts the DLL there, server_ loads it,
    // and exports_ looks up its functions last. Loading is checked in the body, once every member
    // exists.
    explicit ServerCopy(const std::wstring& folder)
        : path_(folder + L"\\LVShellExt.dll"), server_(Copied(folder, path_)), exports_(server_)
    {
        EXPECT_TRUE(server_.Loaded()) << "loading " << path_ << ", result 0x" << std::hex
                                      << static_cast<unsigned long>(server_.LoadResult());
    }

    const std::wstring& Path() const { return path_; }
    HRESULT Register() const { return exports_.Register(); }
    HRESULT Unregister() const { return exports_.Unregister(); }
    HRESULT Install(bool on, const wchar_t* commandLine) const { return exports_.Install(on, commandLine); }

private:
    // Does its work inside the initializer of server_, because the file must exist before it is
    // loaded. It hands back the reference it was given, so the path must outlive the call, as
    // path_ does.
    static const std::wstring& Copied(const std::wstring& folder, const std::wstring& path)
    {
        CreateFolders(folder);
        // FALSE lets the copy replace a file already there.
        EXPECT_TRUE(::CopyFileW(BuiltServerPath().c_str(), path.c_str(), FALSE)) << "copying to " << path;
        return path;
    }

    // Members are initialized in the order declared here, whatever the initializer list says, so
    // moving path_ or server_ down would use them before they exist.
    std::wstring path_;
    ServerDll server_;
    RegistrationExports exports_;
};

// Every case starts and ends with nothing of the server registered anywhere.
class SelfRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RemoveEntries(kMachine);
        RemoveEntries(kUser);
    }
    void TearDown() override
    {
        RemoveEntries(kMachine);
        RemoveEntries(kUser);
        // Only the test of the two registry views writes to the other one, and only this class
        // key. The result is 0 on 32-bit Windows, where there is no other view to clean.
        if (const REGSAM otherView = OtherRegistryView())
            DeleteKeyTree(kMachine.root, kMachine.ClassKey(), otherView);
    }
};

// Goes through regsvr32 in a process of its own, so the DLL is loaded and called as an installer
// would do it.
TEST_F(SelfRegistrationTest, Regsvr32RegistersAndUnregistersPerMachine)
{
    // The full path, since that is the text expected under InprocServer32.
    const std::wstring dll = FullPath(BuiltServerPath());
    ASSERT_EQ(0u, Regsvr32(L"/s", dll));
    ExpectRegistered(kMachine, dll);
    ExpectNothingRegistered(kUser);

    ASSERT_EQ(0u, Regsvr32(L"/u /s", dll));
    ExpectNothingRegistered(kMachine);
    // The folders hold the classes of other programs too, so unregistering must leave them in
    // place even when it has emptied them.
    EXPECT_TRUE(KeyExists(kMachine.root, kMachine.classes + L"CLSID"));
    EXPECT_TRUE(KeyExists(kMachine.root, kMachine.classes + L"AppID"));
}

TEST_F(SelfRegistrationTest, Regsvr32RegistersAndUnregistersPerUserWithTheUserSwitch)
{
    const std::wstring dll = FullPath(BuiltServerPath());
    // /n keeps regsvr32 from calling DllRegisterServer, and /i:user makes it call DllInstall with
    // the text "user". Without /n both would be called.
    ASSERT_EQ(0u, Regsvr32(L"/s /n /i:user", dll));
    ExpectRegistered(kUser, dll);
    ExpectNothingRegistered(kMachine);

    // With /u the same switches call DllInstall with FALSE, so the per-user choice has to be given
    // again in this new process.
    ASSERT_EQ(0u, Regsvr32(L"/u /s /n /i:user", dll));
    ExpectNothingRegistered(kUser);
    EXPECT_TRUE(KeyExists(kUser.root, kUser.classes + L"CLSID"));
    EXPECT_TRUE(KeyExists(kUser.root, kUser.classes + L"AppID"));
}

// 64-bit Windows keeps the class registrations of its 32-bit and its 64-bit programs
// apart, so both builds of the DLL can be registered at once under the one CLSID:
// registering and unregistering this one leaves the other architecture's alone.
TEST_F(SelfRegistrationTest, Regsvr32StaysInTheRegistryViewOfItsArchitecture)
{
    const REGSAM otherView = OtherRegistryView();
    if (otherView == 0)
        GTEST_SKIP() << "32-bit Windows has a single registry view";
    const std::wstring otherServer = L"C:\\Program Files\\Lorvane\\Other\\LVShellExt.dll";
    // Stands in for a registration by the other architecture's build: the same CLSID, in the other
    // view, with a path that this DLL would never write.
    PutString(kMachine.root, kMachine.ClassKey() + L"\\InprocServer32", L"", otherServer, otherView);
    const std::vector<std::wstring> otherClass = {L"InprocServer32\\", L"InprocServer32\\@ = " + otherServer};

    const std::wstring dll = FullPath(BuiltServerPath());
    ASSERT_EQ(0u, Regsvr32(L"/s", dll));
    ExpectRegistered(kMachine, dll);
    // Compared after registering and again after unregistering, because either step could reach
    // into the wrong view.
    EXPECT_EQ(otherClass, Snapshot(kMachine.root, kMachine.ClassKey(), otherView));

    ASSERT_EQ(0u, Regsvr32(L"/u /s", dll));
    ExpectNothingRegistered(kMachine);
    EXPECT_EQ(otherClass, Snapshot(kMachine.root, kMachine.ClassKey(), otherView));
}

// The second call meets its own entries and must neither fail nor add to them.
TEST_F(SelfRegistrationTest, RegisteringAgainLeavesTheSameEntries)
{
    const std::wstring dll = FullPath(BuiltServerPath());
    ASSERT_EQ(S_OK, BuiltServer().Register());
    ExpectRegistered(kMachine, dll);
    ASSERT_EQ(S_OK, BuiltServer().Register());
    ExpectRegistered(kMachine, dll);
}

// Puts in place a stray subkey, a foreign value and an outdated path. The first two would survive
// a mere overwrite, so the exact comparison passes only if the class key is deleted before it is
// written.
TEST_F(SelfRegistrationTest, RegisteringRebuildsTheClassKey)
{
    PutString(kMachine.root, kMachine.ClassKey() + L"\\Stray", L"Leftover", L"x");
    PutString(kMachine.root, kMachine.ClassKey(), L"Foreign", L"y");
    PutString(kMachine.root, kMachine.ClassKey() + L"\\InprocServer32", L"", L"C:\\Old\\LVShellExt.dll");

    ASSERT_EQ(S_OK, BuiltServer().Register());
    ExpectRegistered(kMachine, FullPath(BuiltServerPath()));
}

// The contrast to the class key: the key named after the DLL may hold settings of others, so
// unregistering takes out its own AppID value and leaves the key with the rest.
TEST_F(SelfRegistrationTest, UnregisteringKeepsTheAppIdFolderAndForeignValuesOfItsDllKey)
{
    ASSERT_EQ(S_OK, BuiltServer().Register());
    PutString(kMachine.root, kMachine.DllAppIdKey(), L"RunAs", L"Interactive User");

    ASSERT_EQ(S_OK, BuiltServer().Unregister());
    EXPECT_FALSE(KeyExists(kMachine.root, kMachine.ClassKey()));
    EXPECT_FALSE(KeyExists(kMachine.root, kMachine.AppIdKey()));
    // The snapshot holds the foreign value alone, which also shows that the AppID value is gone.
    EXPECT_EQ(std::vector<std::wstring>{L"RunAs = Interactive User"}, Snapshot(kMachine.root, kMachine.DllAppIdKey()));
}

// A command line for DllInstall, and whether it must choose the user's hive over the machine's.
struct SwitchCase
{
    const char* name;
    const wchar_t* commandLine;
    bool perUser;
};

void PrintTo(const SwitchCase& value, std::ostream* out)
{
    *out << value.name;
}

// The word has to match as a whole, in any case: a letter more, a letter less or a blank behind it
// means per machine. No command line at all, empty or null, means the same.
const SwitchCase kSwitchCases[] = {
    {"user", L"user", true},
    {"USER", L"USER", true},
    {"uSeR", L"uSeR", true},
    {"users", L"users", false},
    {"userAndBlank", L"user ", false},
    {"use", L"use", false},
    {"empty", L"", false},
    {"null", nullptr, false},
};

class InstallSwitchTest : public SelfRegistrationTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(InstallSwitchTest, ChoosesWhereTheEntriesGo)
{
    // Declared before the copy, so that the folder outlives the DLL loaded from it.
    const TempFolder folder;
    // A copy of its own for each case: the switch stays on once set, so a shared DLL would carry
    // "user" over into the per-machine cases.
    const ServerCopy copy(folder.Path());
    const Hive& chosen = GetParam().perUser ? kUser : kMachine;
    const Hive& other = GetParam().perUser ? kMachine : kUser;

    ASSERT_EQ(S_OK, copy.Install(true, GetParam().commandLine));
    ExpectRegistered(chosen, copy.Path());
    ExpectNothingRegistered(other);

    // Given the same command line as the installation, so that it looks in the same hive.
    ASSERT_EQ(S_OK, copy.Install(false, GetParam().commandLine));
    ExpectNothingRegistered(chosen);
    ExpectNothingRegistered(other);
}

INSTANTIATE_TEST_SUITE_P(SelfRegistration, InstallSwitchTest, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One loaded copy goes through all the steps, since the switch lives in the DLL and not in the
// command line of each call.
TEST_F(SelfRegistrationTest, UserSwitchStaysOnForTheLaterCallsOfTheProcess)
{
    const TempFolder folder;
    const ServerCopy copy(folder.Path());
    ASSERT_EQ(S_OK, copy.Install(true, L"user"));
    // DllUnregisterServer takes no command line, so it can find the user's entries only through
    // the switch set by the call before.
    ASSERT_EQ(S_OK, copy.Unregister());
    ExpectNothingRegistered(kUser);

    ASSERT_EQ(S_OK, copy.Register());
    ExpectRegistered(kUser, copy.Path());
    ExpectNothingRegistered(kMachine);

    // A command line that would choose the machine in a fresh process does not turn the switch off
    // again, and neither does the null one below.
    ASSERT_EQ(S_OK, copy.Install(true, L"users"));
    ExpectRegistered(kUser, copy.Path());
    ExpectNothingRegistered(kMachine);

    ASSERT_EQ(S_OK, copy.Install(false, nullptr));
    ExpectNothingRegistered(kUser);
}

TEST_F(SelfRegistrationTest, ThreadLocaleIsTheCallersAfterEachCall)
{
    const LCID original = ::GetThreadLocale();
    // If the thread already had this locale, the checks below would pass without proving anything.
    ASSERT_NE(kGerman, original);
    const RegistrationExports server = BuiltServer();
    // The order leaves nothing behind: each registering call is followed by the one that takes it
    // back. The lambdas refer to server, which outlives them.
    const std::pair<const char*, std::function<HRESULT()>> calls[] = {
        {"DllRegisterServer", [&] { return server.Register(); }},
        {"DllUnregisterServer", [&] { return server.Unregister(); }},
        {"DllInstall(true)", [&] { return server.Install(true, nullptr); }},
        {"DllInstall(false)", [&] { return server.Install(false, nullptr); }},
    };
    for (const auto& [name, call] : calls)
    {
        // Set again before each call, so that one failing call does not spoil the check of the
        // next.
        ASSERT_TRUE(::SetThreadLocale(kGerman));
        EXPECT_EQ(S_OK, call()) << name;
        EXPECT_EQ(kGerman, ::GetThreadLocale()) << name;
    }
    ::SetThreadLocale(original);
}

// HKCU\Software\Classes\CLSID made volatile, so that the class script cannot write
// its lasting key below it; the usual key comes back afterwards.
class VolatileUserClsidKey
{
public:
    VolatileUserClsidKey()
    {
        EXPECT_TRUE(Snapshot(kUser.root, Path()).empty()) << "the user's CLSID key holds entries of others";
        DeleteKeyTree(kUser.root, Path());
        // The registry refuses a lasting key below a volatile one, so writing a class key fails
        // here with ERROR_CHILD_MUST_BE_VOLATILE, whatever rights the user has.
        EXPECT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(kUser.root, Path().c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                                   KEY_READ, nullptr, key_.Put(), nullptr));
    }
    ~VolatileUserClsidKey()
    {
        // The handle is closed first; a key deleted while a handle is open lingers until the last
        // one closes, which would hinder creating it anew.
        key_.Reset();
        DeleteKeyTree(kUser.root, Path());
        // The null name creates the key alone, this time as a lasting one.
        PutString(kUser.root, Path(), nullptr, L"");
    }
    // A copy would delete and recreate the key a second time when destroyed.
    VolatileUserClsidKey(const VolatileUserClsidKey&) = delete;
    VolatileUserClsidKey& operator=(const VolatileUserClsidKey&) = delete;

private:
    static std::wstring Path() { return kUser.classes + L"CLSID"; }
    RegKey key_;
};

TEST_F(SelfRegistrationTest, FailedInstallIsTakenBackAndAFailedRegisterStopsAtTheFailure)
{
    // Declared first and so destroyed last; the usual key returns only after the copy and its
    // folder are gone.
    const VolatileUserClsidKey refusingKey;
    const TempFolder folder;
    const ServerCopy copy(folder.Path());
    const HRESULT refused = HRESULT_FROM_WIN32(ERROR_CHILD_MUST_BE_VOLATILE);
    const LCID original = ::GetThreadLocale();

    ASSERT_TRUE(::SetThreadLocale(kGerman));
    // DllInstall must undo the part that succeeded: the AppID entries are written before the class
    // is refused, yet nothing may be left. The original error is returned, not the outcome of the
    // undoing.
    EXPECT_EQ(refused, copy.Install(true, L"user"));
    EXPECT_EQ(kGerman, ::GetThreadLocale());
    ExpectNothingRegistered(kUser);
    ExpectNothingRegistered(kMachine);

    // Without DllInstall's second step the AppID entries written first stay.
    EXPECT_EQ(refused, copy.Register());
    // The locale has to be put back on the failing path too.
    EXPECT_EQ(kGerman, ::GetThreadLocale());
    // The switch set by the failed DllInstall is still on, so this call also wrote to the user's
    // hive. TearDown removes the AppID entries that stay.
    EXPECT_FALSE(KeyExists(kUser.root, kUser.ClassKey()));
    EXPECT_EQ(std::vector<std::wstring>{L"@ = LVShellExt"}, Snapshot(kUser.root, kUser.AppIdKey()));
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(L"AppID = ") + kAppIdString},
              Snapshot(kUser.root, kUser.DllAppIdKey()));
    ::SetThreadLocale(original);
}

// Registers in both hives at once, then searches for the CLSIDs where the shell would look for
// handlers. Registering the classes must not hook them into the shell; that is left to separate
// entries.
TEST_F(SelfRegistrationTest, NothingIsEnteredUnderShellKeysOrTheApprovedList)
{
    const TempFolder folder;
    const ServerCopy perUser(folder.Path());
    ASSERT_EQ(S_OK, BuiltServer().Register());
    ASSERT_EQ(S_OK, perUser.Install(true, L"user"));

    std::vector<std::wstring> hits;
    for (const ServerClass& serverClass : kClasses)
    {
        const std::wstring clsid = GuidText(*serverClass.clsid);
        for (const std::wstring& hit : ShellEntriesNaming(HKEY_CLASSES_ROOT, L"", clsid))
            hits.push_back(hit);
        // HKEY_CLASSES_ROOT is a merged view of the machine's and the user's classes, so the
        // user's are also searched directly. One entry may therefore be reported twice.
        for (const std::wstring& hit : ShellEntriesNaming(HKEY_CURRENT_USER, L"Software\\Classes", clsid))
            hits.push_back(hit);
        const wchar_t approved[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        {
            // Asks only whether a value named by the CLSID exists: any type will do, and no data
            // are fetched.
            const LSTATUS status = ::RegGetValueW(root, approved, clsid.c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr);
            // Every other outcome counts as a hit, an error included, so a list that could not be
            // read does not pass as empty.
            if (status != ERROR_FILE_NOT_FOUND)
                hits.push_back(std::wstring(approved) + L": value " + clsid);
        }
    }
    for (const std::wstring& hit : hits)
        ADD_FAILURE() << "entered under a shell key: " << hit;

    // Needed only for the user's entries of this copy; the machine's are left to TearDown.
    EXPECT_EQ(S_OK, perUser.Unregister());
}

// A folder, relative to the temporary one, whose name must reach the registry unchanged.
struct PathCase
{
    const char* name;
    const wchar_t* folder;
};

void PrintTo(const PathCase& value, std::ostream* out)
{
    *out << value.name;
}

// The second name is made of script syntax: a replacement name, a doubled percent sign, braces and
// quotes. Pasted into the script as text, it would be replaced, shortened or read as a key; taken
// literally, it comes back exactly.
const PathCase kPathCases[] = {
    {"ApostropheAndBlanks", L"O'Neil\\My Tools"},
    {"ScriptSyntaxAndReplacementNames", L"%APPID% 100%% {x} = s ''"},
};

class ModulePathTest : public SelfRegistrationTest, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P(ModulePathTest, IsRegisteredExactlyAsTheDllLies)
{
    const TempFolder folder;
    const ServerCopy copy(folder / GetParam().folder);
    ASSERT_EQ(S_OK, copy.Register());
    // Put together here independently of the copy, so that the comparison below shows that the
    // folder got exactly this name before the registry is judged by it.
    const std::wstring expected = folder.Path() + L"\\" + GetParam().folder + L"\\LVShellExt.dll";
    ASSERT_EQ(expected, copy.Path());
    ExpectRegistered(kMachine, expected);
    EXPECT_EQ(S_OK, copy.Unregister());
    ExpectNothingRegistered(kMachine);
}

INSTANTIATE_TEST_SUITE_P(SelfRegistration, ModulePathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The .reg files that the build makes of the shell entries, beside the DLL, imported
// with reg.exe as an administrator would import them.
class InstallerExampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a readable table there is nothing reliable to clean or to compare, so the test
        // ends here.
        ASSERT_EQ(L"", table.error);
        Clean();
    }
    void TearDown() override { Clean(); }

    void Clean() const
    {
        for (const ShellHandlerEntry& entry : table.handlers)
            DeleteKeyTree(HKEY_CLASSES_ROOT, entry.key);
        // Deletes single values, because the key is the shell's own list with entries of other
        // programs. The result is not checked, as the value is usually absent.
        for (const ShellApproval& approval : table.approvals)
            ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, approval.key.c_str(), approval.name.c_str());
    }

    // The files lie one folder above the test program. The exit code of reg.exe is returned, 0 on
    // success.
    static DWORD Import(const wchar_t* file)
    {
        return RunAndWait(SystemProgram(L"reg.exe") + L" import \"" + ProgramDirectory() + L"..\\" + file + L"\"");
    }

    // The approvals as the machine holds them: "KEY: NAME = DATA".
    std::vector<std::wstring> Approvals() const
    {
        std::vector<std::wstring> approvals;
        for (const ShellApproval& approval : table.approvals)
        {
            wchar_t data[256] = {};
            // Set for each approval, since the call replaces it with the size it found.
            DWORD bytes = sizeof(data);
            // A value that is absent, not a string or longer than 255 characters is left out of
            // the list, so the comparison with the expected lines fails.
            if (::RegGetValueW(HKEY_LOCAL_MACHINE, approval.key.c_str(), approval.name.c_str(), RRF_RT_REG_SZ, nullptr,
                               data, &bytes) == ERROR_SUCCESS)
                approvals.push_back(approval.key + L": " + approval.name + L" = " + data);
        }
        return approvals;
    }

    // Read anew for each test, when the fixture is built. Cleaning and checking both go by this
    // table, so an entry added to it is covered by both.
    const ShellEntryTable table = ReadShellEntries();
};

TEST_F(InstallerExampleTest, EntersTheHandlerForFilesFoldersAndDrivesAndTakesItBack)
{
    const std::wstring clsid = GuidText(CLSID_LorvaneContextHandler);
    std::vector<std::wstring> types;
    for (const ShellHandlerEntry& entry : table.handlers)
        types.push_back(entry.itemType);
    // Guards against a table too short to prove anything: the loops below would pass over a
    // missing type without a word. Further types are allowed.
    for (const wchar_t* type : {L"*", L"Directory", L"Drive"})
        EXPECT_NE(types.end(), std::find(types.begin(), types.end(), type)) << "no shell entry for " << type;

    ASSERT_EQ(0u, Import(L"LVShellExt-ShellEntries.reg"));
    // The handler key must hold the CLSID as its default value and nothing else.
    for (const ShellHandlerEntry& entry : table.handlers)
        EXPECT_EQ(std::vector<std::wstring>{L"@ = " + clsid}, Snapshot(HKEY_CLASSES_ROOT, entry.key)) << entry.key;
    // Written out in full rather than taken from the table, so the table's own key, name and data
    // are checked as well, and so is that it lists exactly one approval.
    EXPECT_EQ(std::vector<std::wstring>{L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved: " +
                                        clsid + L" = Lorvane Context Menu Handler"},
              Approvals());

    // The second file must undo the first completely: the handler keys are gone, not merely empty,
    // and the approval is no longer listed.
    ASSERT_EQ(0u, Import(L"LVShellExt-RemoveShellEntries.reg"));
    for (const ShellHandlerEntry& entry : table.handlers)
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, entry.key)) << entry.key;
    EXPECT_EQ(std::vector<std::wstring>{}, Approvals());
}
}
