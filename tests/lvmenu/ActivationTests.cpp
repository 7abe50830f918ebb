// lvmenu without --dll activates the registered handler, per machine through COM,
// per user as Windows' merged view of the user's classes would.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "lvmenu/LvmenuRun.h"
#include "shellhost/WineDetection.h"
#include "support/Sandbox.h"
#include "win/Win32Handles.h"

namespace
{
// Registers the built DLL through a real regsvr32 process, runs lvmenu show on one file and
// compares the printed lines with the route by which the handler should have been reached.
// Registration keeps the registry entries for one test and takes them out in its destructor, while
// the fixture supplies a definition with a single item, whose line in the output shows that the
// menu was really built. The registration has to be made before Show, because that run looks the
// class up.
constexpr wchar_t kClassKey[] = L"CLSID\\{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}";

// Returns regsvr32's exit status, or MAXDWORD when the process cannot be started, so a failed
// launch does not read as the success status 0. A process still running after the two-minute wait
// gives STILL_ACTIVE (259), which is not 0 either.
DWORD Regsvr32(const std::wstring& options)
{
    // CreateProcessW may write into its command line, so it is given the buffer of this local
    // string and not a literal.
    std::wstring commandLine = L"regsvr32.exe " + options + L" " + QuoteArgument(ServerDllFullPath());
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return MAXDWORD;
    KernelHandle processHandle(process.hProcess);
    KernelHandle threadHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, 120000);
    DWORD exitCode = MAXDWORD;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}

// Registers the built DLL with these regsvr32 switches for the case's lifetime.
class Registration
{
public:
    explicit Registration(std::wstring switches) : switches_(std::move(switches))
    {
        // An EXPECT, because a fatal assertion returns from its function in a way that a
        // constructor does not allow.
        EXPECT_EQ(0u, Regsvr32(L"/s " + switches_));
    }
    // Undoing takes the same switches as registering: with "/n /i:user" the per-user entries are
    // removed, and not those of the machine.
    ~Registration() { Regsvr32(L"/u /s " + switches_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    std::wstring switches_;
};

class LvmenuActivation : public ::testing::Test
{
protected:
    LvmenuActivation()
    {
        Sandbox::WriteDefinition(sandbox_.RoamingDefinition(),
                                 MenuFile("<menuItem><name>Registered</name><target>r</target></menuItem>\n"));
        file_ = sandbox_.Folder().AddFile(L"a.txt");
    }

    ProgramRun Show() const { return Lvmenu({L"show", file_}); }

    Sandbox sandbox_;
    std::wstring file_;
};

TEST_F(LvmenuActivation, PerMachineRegistrationGoesThroughCom)
{
    const Registration registration(L"");
    const ProgramRun run = Show();
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"Handler: through COM: CoCreateInstance found the registered class "
                                    L"{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}"))
        << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  HKEY_CLASSES_ROOT names the server " + ServerDllFullPath())) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  its code runs from " + ServerDllFullPath())) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"    0         0       1       \"Registered\"")) << run.output;
}

TEST_F(LvmenuActivation, PerUserRegistrationIsLoadedAsTheMergedViewWould)
{
    const Registration registration(L"/n /i:user");
    // kClassKey is relative to HKEY_CLASSES_ROOT; below HKEY_CURRENT_USER the same class lies
    // under Software\Classes.
    const std::wstring userClassKey = std::wstring(L"Software\\Classes\\") + kClassKey;
    RegKey userClass;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, userClassKey.c_str(), 0, KEY_READ, userClass.Put()));
    RegKey shownClass;
    const bool comSeesIt =
        ::RegOpenKeyExW(HKEY_CLASSES_ROOT, kClassKey, 0, KEY_READ, shownClass.Put()) == ERROR_SUCCESS;
    // Wine does not merge the user's classes into HKEY_CLASSES_ROOT; Windows does.
    EXPECT_EQ(!RunningUnderWine(), comSeesIt);

    const ProgramRun run = Show();
    EXPECT_EQ(0u, run.exitCode) << run.output;
    if (comSeesIt)
        EXPECT_TRUE(HasLineStarting(run.output, L"Handler: through COM: CoCreateInstance")) << run.output;
    else
    {
        EXPECT_TRUE(HasLine(run.output, L"Handler: from the per-user registration, loaded by path.")) << run.output;
        EXPECT_TRUE(HasLine(run.output, L"  HKCU\\Software\\Classes names the server " + ServerDllFullPath() + L","))
            << run.output;
        EXPECT_TRUE(HasLine(run.output, L"  but HKEY_CLASSES_ROOT, where CoCreateInstance looks, does not show the "
                                        L"class:"))
            << run.output;
    }
    EXPECT_TRUE(HasLine(run.output, L"  its code runs from " + ServerDllFullPath())) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"    0         0       1       \"Registered\"")) << run.output;
}
}
