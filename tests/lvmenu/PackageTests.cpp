// lvmenu package, and doctor's account of the package, against the package manager's
// stand-in: how lvmenu reports the sparse package's state and what it advises, and that
// its register and unregister are the registration that lvpackage runs
// (packageregistration_tests), told in lvmenu's name. lvmenu runs from an installation
// laid out as the MSI lays it out, so that its defaults are the installation's package
// and folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "lvmenu/LvmenuRun.h"
#include "packageregistration/DeploymentAbi.h"
#include "support/CaseBuilder.h"
#include "support/PackageInstallation.h"
#include "win/FileBytes.h"
#include "win/Text.h"

namespace
{
// lvmenu in an installation of the fixture package.
class PackageCommand : public PackageInstallation
{
protected:
    PackageCommand() : PackageInstallation(L"lvmenu.exe", L"lvmenu.exe", LV_SPARSE_PACKAGE) {}
};

// The repair that lvmenu advises: the package installed again, which writes the
// registry rows anew as well as the files.
std::wstring Repair(const std::wstring& forWhom = L"")
{
    // The addition follows the file name directly, so a caller must begin it with a blank, as "
    // ALLUSERS=\"\"" does.
    return L"install the package again, which repairs it: msiexec /i " + PackageFile() + forWhom;
}

// A state of the package, as the stand-in and the Windows build make it, and what
// `lvmenu package status` says of it.
struct StatusCase : CaseBuilder<StatusCase>
{
    const wchar_t* name = L"";
    // A Windows 11 build, being above 22000, so a case that names no build gets as far as the
    // package's state.
    DWORD build = 22631;
    std::wstring registered;  // the external location the stand-in reports; empty: not registered
    std::wstring provisioned; // "1": provisioned for all users
    // In these tests 0 stands for a package in order, 1 for one that is absent or points at a
    // folder without the DLL, and 3 for a Windows where the package does not apply.
    DWORD exitCode = 0;
    // Further lines in the output do not fail the case, so a case lists just those that tell its
    // state from the others.
    std::vector<std::wstring> lines; // each of them among the lines printed

    StatusCase& OnBuild(DWORD number) { return Set(&StatusCase::build, number); }
    StatusCase& RegisteredAt(const std::wstring& folder) { return Set(&StatusCase::registered, folder); }
    StatusCase& Provisioned() { return Set(&StatusCase::provisioned, L"1"); }
    StatusCase& ExitsWith(DWORD code) { return Set(&StatusCase::exitCode, code); }
    StatusCase& Prints(std::vector<std::wstring> expected) { return Set(&StatusCase::lines, std::move(expected)); }
};

StatusCase PackageState(const wchar_t* name)
{
    return StatusCase{}.Set(&StatusCase::name, name);
}

TEST_F(PackageCommand, StatusReportsThePackagesState)
{
    // The folder exists but has no x64\LVShellExt.dll in it, so the package counts as registered
    // and the status still exits with 1.
    const std::wstring withoutDll = folder_.AddFolder(L"old install");
    const std::wstring family = L"  family name: " + std::wstring(kTestFamilyName);
    // The two unregistered states differ in their advice. With nothing provisioned the package has
    // to be registered; once it is provisioned, signing out and in again is enough, since every
    // user gets it at sign-in.
    const StatusCase kCases[] = {
        PackageState(L"registered and provisioned")
            .RegisteredAt(installation_)
            .Provisioned()
            .Prints({family, L"  for all users: provisioned: every user gets it at sign-in",
                     L"  for this user: registered, version " LV_VERSION_TEXT L" (" + std::wstring(kTestFullName) +
                         L")",
                     L"  external location: " + installation_, L"  x64\\LVShellExt.dll: present"}),
        PackageState(L"absent")
            .ExitsWith(1)
            .Prints({family, L"  for all users: not provisioned", L"  for this user: not registered",
                     L"  fix: lvmenu package register --all-users (as administrator), or " + Repair()}),
        PackageState(L"provisioned, not yet registered for this user")
            .Provisioned()
            .ExitsWith(1)
            .Prints({family, L"  for this user: not registered", L"  fix: sign out and in again, or " + Repair()}),
        PackageState(L"pointing at a folder without the DLL")
            .RegisteredAt(withoutDll)
            .ExitsWith(1)
            .Prints({family, L"  external location: " + withoutDll, L"  x64\\LVShellExt.dll: missing"}),
        PackageState(L"below Windows 11")
            .OnBuild(19045)
            .ExitsWith(3)
            .Prints({L"lvmenu package status: this Windows is build 19045, older than Windows 11 (build 22000): its "
                     L"first context menu needs no package"}),
    };
    for (const StatusCase& test : kCases)
    {
        EXPECT_TRUE(SetWindowsBuild(test.build));
        // Both variables are set for every case, to an empty text where the case gives none, so
        // that nothing carries over from the case before: "absent" follows one that sets both.
        SetVariable(L"LV_DEPLOYMENT_REGISTERED", test.registered);
        SetVariable(L"LV_DEPLOYMENT_PROVISIONED", test.provisioned);
        const SeparateRun run = Run({L"package", L"status"});
        EXPECT_EQ(test.exitCode, run.exitCode) << ToUtf8(test.name) << "\n" << ToUtf8(run.output);
        for (const std::wstring& line : test.lines)
            EXPECT_TRUE(HasLine(run.output, line)) << ToUtf8(test.name) << ": " << ToUtf8(line) << "\n"
                                                   << ToUtf8(run.output);
    }
}

TEST_F(PackageCommand, StatusSaysWhenThereIsNoPackageManager)
{
    // Without its registration the class cannot be created, and COM answers 0x80040154, class not
    // registered. lvmenu has to report that as a Windows without such a package manager, with the
    // same exit code 3 as for an older Windows.
    UnregisterStandIn(Abi::kPackageManagerClass);
    const SeparateRun run = Run({L"package", L"status"});
    EXPECT_EQ(3u, run.exitCode) << ToUtf8(run.output);
    EXPECT_TRUE(HasLineStarting(run.output, L"lvmenu package status: this Windows has no package manager that "
                                            L"registers packages with an external location (0x80040154"))
        << ToUtf8(run.output);
}

TEST_F(PackageCommand, RegistersAndUnregistersWithTheRegistrationThatLvpackageRuns)
{
    const std::wstring log = folder_ / L"lvmenu.log";
    const SeparateRun registered = Run({L"package", L"register", L"--all-users", L"--log", log});
    EXPECT_EQ(0u, registered.exitCode) << ToUtf8(registered.errors);
    // Compared only up to the version, which is left open here.
    EXPECT_TRUE(HasLineStarting(registered.output,
                                L"lvmenu package register: " + std::wstring(kTestFamilyName) + L" version "))
        << ToUtf8(registered.output);
    // The log records the command as it was given, after the time in UTC. The text is searched for
    // as bytes, and stops before the log's own path.
    EXPECT_NE(std::string::npos, ReadFileBytes(log).find(" UTC lvmenu package register --all-users --log "));

    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    const SeparateRun unregistered = Run({L"package", L"unregister"});
    EXPECT_EQ(0u, unregistered.exitCode) << ToUtf8(unregistered.errors);
    EXPECT_TRUE(HasLine(unregistered.output,
                        L"lvmenu package unregister: " + std::wstring(kTestFullName) + L" removed for this user"))
        << ToUtf8(unregistered.output);
    const std::vector<std::wstring> calls = Calls();
    // The calls of both runs stand in one list, in the order made: staging and provisioning come
    // from register, the removal is the last. The count is asserted because the indexes below rely
    // on it.
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(L"StagePackageByUriAsync|" + PackageUri() + L"|" + InstallationUri(), calls[0]);
    EXPECT_EQ(L"ProvisionPackageForAllUsersAsync|" + std::wstring(kTestFamilyName), calls[1]);
    EXPECT_EQ(L"RemovePackageAsync|" + std::wstring(kTestFullName), calls[3]);
}

// Goes through four states in turn: registered, not registered, installed for this user alone, and
// an older Windows. Each step builds on the registry and variables that the one before left, so
// their order matters.
TEST_F(PackageCommand, DoctorReportsThePackageOnWindows11)
{
    // The Windows 11 command's class, as the DLL registers it: with the package, this
    // user sees its entry in the first context menu.
    const std::wstring commandClass = L"Software\\Classes\\CLSID\\{49FC52D5-4D26-4AB2-A6EF-7F645EC29312}";
    SetRegistryText(HKEY_CURRENT_USER, commandClass + L"\\InprocServer32", nullptr,
                    installation_ + L"\\x64\\LVShellExt.dll", 0);
    // Both runs on Windows 11 begin this line alike. What follows depends on the package: with it
    // the user sees the command's entry and the classic one, without it the classic entry alone.
    const std::wstring windows11 = L"OK       Windows 11: build 22631: this user sees ";
    const std::wstring classicMenus = L"under \"Show more options\" (or Shift+F10), in a restored classic menu, in "
                                      L"other programs' Open and Save dialogs and in other file managers";
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    const SeparateRun registered = Run({L"doctor"});
    EXPECT_TRUE(HasLine(registered.output,
                        windows11 + L"the Windows 11 command {49FC52D5-4D26-4AB2-A6EF-7F645EC29312}'s Lorvane entry in "
                                    L"the first context menu of files, folders, drives and the navigation pane, and "
                                    L"the classic entry " +
                            classicMenus + L": one entry in each"))
        << ToUtf8(registered.output);
    EXPECT_TRUE(HasLine(registered.output, L"OK       Windows 11 package: the package " + std::wstring(kTestFamilyName) +
                                               L" version " LV_VERSION_TEXT L" is registered for this user, with "
                                               L"its external location " +
                                               installation_))
        << ToUtf8(registered.output);

    // Only the package goes; the command's class stays registered, so the problem reported is the
    // package's alone.
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", L"");
    const std::vector<std::wstring> expected = {
        L"PROBLEM  Windows 11 package: the package " + std::wstring(kTestFamilyName) +
            L" is not registered for this user",
        L"         fix: lvmenu package register --all-users (as administrator), or " + Repair()};
    const SeparateRun unregistered = Run({L"doctor"});
    // Takes the two lines together, so the fix must stand directly below its problem.
    EXPECT_EQ(expected, Block(unregistered.output, L"PROBLEM  Windows 11 package:", 2));
    EXPECT_TRUE(HasLineStarting(unregistered.output,
                                windows11 + L"the classic Lorvane entry alone, " + classicMenus +
                                    L"; the first context menu shows the Windows 11 command"))
        << ToUtf8(unregistered.output);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, commandClass.c_str());

    // Installed for this user alone: registered the way that installation registers it.
    const std::wstring record = L"Software\\Kestrane Software\\Lorvane Dynamic Shell Menu";
    // The install folder recorded under the current user is what marks an installation for this
    // user alone. It is written to the 64-bit view of the registry, and has to be deleted from
    // that same view afterwards.
    SetRegistryText(HKEY_CURRENT_USER, record, L"InstallFolder", installation_, KEY_WOW64_64KEY);
    // The problem is worded as before; only the advice changes. Registering drops --all-users and
    // the need for an administrator, and the repair passes an empty ALLUSERS, which keeps msiexec
    // to a per-user installation.
    const std::vector<std::wstring> perUser = {
        expected[0], L"         fix: lvmenu package register, or " + Repair(L" ALLUSERS=\"\"")};
    EXPECT_EQ(perUser, Block(Run({L"doctor"}).output, L"PROBLEM  Windows 11 package:", 2));
    ::RegDeleteKeyExW(HKEY_CURRENT_USER, record.c_str(), KEY_WOW64_64KEY, 0);

    // The package is still unregistered at this point, which was a problem on build 22631. Below
    // 22000 it is none.
    EXPECT_TRUE(SetWindowsBuild(19045));
    const SeparateRun older = Run({L"doctor"});
    // Searches for the bare title, so that neither an OK nor a PROBLEM line about the package gets
    // by.
    EXPECT_EQ(std::wstring::npos, older.output.find(L"Windows 11 package")) << ToUtf8(older.output);
}
}
