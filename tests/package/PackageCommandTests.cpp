// lvmenu package against the package manager's stand-in (standin/): which calls reach
// Windows' package manager, with which arguments, and what lvmenu makes of each way an
// operation can end. lvmenu (the tests' build of it, with their seams) runs from an
// installation laid out as the MSI lays it out, so that its defaults are the
// installation's package and folder.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Version.h"
#include "commands/EnvironmentOverride.h"
#include "lvmenu/LvmenuRun.h"
#include "package/Fixtures.h"
#include "packageregistration/DeploymentAbi.h"
#include "packageregistration/PackageLocations.h"
#include "packageregistration/WriteAccess.h"
#include "shellhost/ServerDll.h"
#include "shellhost/TempFolder.h"
#include "shellhost/WineDetection.h"
#include "support/ConsoleProgram.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
constexpr wchar_t kClassesKey[] = L"Software\\Microsoft\\WindowsRuntime\\ActivatableClassId\\";
// lvmenu's folder in the installation: the one of its architecture.
const wchar_t* const kLvmenu = sizeof(void*) == 8 ? L"\\x64\\lvmenu.exe" : L"\\x86\\lvmenu.exe";
// The name of the fixture and of its copy in the installation, where lvmenu looks when no
// --package is given.
constexpr wchar_t kPackageFile[] = L"Lorvane.msix";
// A package's full name puts version, architecture and resource id between name and publisher
// hash. There is no resource id, hence two underscores. The hash must be the one that ends
// kTestFamilyName.
constexpr wchar_t kFullName[] = L"KestraneSoftware.Lorvane.ShellMenu_" LV_VERSION_TEXT L"_neutral__fhcacy7dvhyb0";
// Each of these names has a key of its own below kClassesKey; a class left out would be activated
// from Windows itself, or not at all.
constexpr const wchar_t* kStandInClasses[] = {Abi::kPackageManagerClass, Abi::kAddPackageOptionsClass,
                                              Abi::kStagePackageOptionsClass, Abi::kUriClass};
constexpr const wchar_t* kStandInVariables[] = {L"LV_DEPLOYMENT_FAIL",       L"LV_DEPLOYMENT_HANG",
                                                L"LV_DEPLOYMENT_ERROR_CODE", L"LV_DEPLOYMENT_ERROR_TEXT",
                                                L"LV_DEPLOYMENT_REGISTERED", L"LV_DEPLOYMENT_PROVISIONED"};

TEST(PackageLocations, AreTheInstallationFolderAndThePackageInIt)
{
    // Trailing backslashes are dropped, except at a drive's root: D: without one means the current
    // folder of that drive.
    const struct
    {
        const wchar_t* folder;
        const wchar_t* package;
        const wchar_t* external;
    } kCases[] = {
        {L"C:\\Program Files\\Lorvane", L"C:\\Program Files\\Lorvane\\Lorvane.msix", L"C:\\Program Files\\Lorvane"},
        {L"C:\\Lorvane\\\\", L"C:\\Lorvane\\Lorvane.msix", L"C:\\Lorvane"},
        {L"D:\\", L"D:\\Lorvane.msix", L"D:\\"},
    };
    for (const auto& test : kCases)
    {
        const PackageLocations locations = PackageLocationsIn(test.folder);
        EXPECT_EQ(test.package, locations.package) << ToUtf8(test.folder);
        EXPECT_EQ(test.external, locations.externalFolder) << ToUtf8(test.folder);
    }
}

// Creates the key with any missing parents, or opens the one that is there, so a value can be set
// again at will. A null `name` is the key's default value, and `view` picks the 32-bit or 64-bit
// registry, 0 being the program's own.
void SetValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD size,
              REGSAM view)
{
    RegKey opened;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                                               opened.Put(), nullptr))
        << ToUtf8(key);
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(opened.Get(), name, 0, type, static_cast<const BYTE*>(data), size))
        << ToUtf8(key) << "\\" << ToUtf8(name);
}

void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text, REGSAM view)
{
    // The size of a REG_SZ is in bytes and counts the closing null: seven characters take (7 + 1)
    // * 2 = 16 bytes.
    SetValue(root, key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), view);
}

void SetNumber(HKEY root, const std::wstring& key, const wchar_t* name, DWORD number, REGSAM view)
{
    SetValue(root, key, name, REG_DWORD, &number, sizeof(number), view);
}

void RegisterStandIn(const wchar_t* className)
{
    const std::wstring key = kClassesKey + std::wstring(className);
    SetText(HKEY_LOCAL_MACHINE, key, L"DllPath", ProgramDirectory() + L"DeploymentStandIn.dll", 0);
    SetNumber(HKEY_LOCAL_MACHINE, key, L"ActivationType", 0, 0);
}

// The result is not looked at, so a class without a key is as good as removed. The next case's
// constructor registers it again.
void UnregisterStandIn(const wchar_t* className)
{
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClassesKey + std::wstring(className)).c_str());
}

// "file:///C:/Program%20Files/...": the URI of a local path, as the package manager takes it.
std::wstring FileUri(const std::wstring& path)
{
    // Only backslashes and spaces are rewritten, so the paths of the tests must hold nothing else
    // that a URI escapes.
    std::wstring uri = L"file:///";
    for (wchar_t c : path)
        uri += c == L'\\' ? std::wstring(L"/") : c == L' ' ? std::wstring(L"%20") : std::wstring(1, c);
    return uri;
}

void CopyFileTo(const std::wstring& from, const std::wstring& to)
{
    // Makes the target's folder first, so `to` must hold a backslash. A file already there is
    // replaced, which LoadsNoBcryptPutBesideIt uses to exchange lvmenu.
    CreateFolders(to.substr(0, to.find_last_of(L'\\')));
    ASSERT_TRUE(::CopyFileW(from.c_str(), to.c_str(), FALSE)) << ToUtf8(from) << " to " << ToUtf8(to);
}

// The repair that lvmenu advises: the package installed again, which writes the
// registry rows anew as well as the files.
std::wstring Repair(const std::wstring& forWhom = L"")
{
    // `forWhom` follows the file name directly, so it brings its own leading space.
    return L"install the package again, which repairs it: msiexec /i " + PackageFile() + forWhom;
}

// Sets the variable in this process, from which lvmenu inherits it. It cannot remove one: that
// takes a null value, which the constructor passes to the Windows function itself.
void SetVariable(const wchar_t* name, const std::wstring& value)
{
    ::SetEnvironmentVariableW(name, value.c_str());
}

// googletest makes a new object for each case, so each has its own folder, installation and call
// log. What the cases share is process-wide or in the registry, and the constructor resets that.
class PackageCommand : public ::testing::Test
{
protected:
    PackageCommand() : installation_(folder_.AddFolder(L"Program Files\\Lorvane")), log_(folder_ / L"deployment.log")
    {
        // This build has the seams that the settings below act on; it is installed under the
        // shipped program's name.
        CopyFileTo(ProgramDirectory() + L"lvmenu_seams.exe", installation_ + kLvmenu);
        CopyFileTo(FixturePath(kPackageFile), installation_ + L"\\" + kPackageFile);
        // Two bytes will do: registration asks that the file is there, as the case with an empty
        // folder shows, and passes with one that could never load.
        WriteFileBytes(installation_ + L"\\x64\\LVShellExt.dll", "MZ");
        for (const wchar_t* className : kStandInClasses)
            RegisterStandIn(className);
        // Above 22000, so lvmenu takes this for Windows 11; DoesNothingBelowWindows11 sets 19045
        // instead.
        EXPECT_TRUE(SetWindowsBuild(22631));
        for (const wchar_t* variable : kStandInVariables)
            ::SetEnvironmentVariableW(variable, nullptr);
        SetVariable(L"LV_DEPLOYMENT_LOG", log_);
        SetVariable(L"LV_DEPLOYMENT_FAMILY", kTestFamilyName);
        SetVariable(L"LV_DEPLOYMENT_VERSION", L"" LV_VERSION_TEXT);
        // Milliseconds that lvmenu waits for an operation, ten seconds here.
        // GivesUpOnAnOperationThatNeverEnds lowers it to 300 so as not to sit through them.
        SetVariable(L"LVMENU_PACKAGE_WAIT_MS", L"10000");
        ::SetEnvironmentVariableW(L"LVMENU_RUNTIME_LIBRARY", nullptr);
    }

    SeparateRun Run(const std::vector<std::wstring>& arguments) const
    {
        std::wstring line;
        // Each argument is quoted on its own, so a path such as the one below Program Files
        // arrives as one argument.
        for (const std::wstring& argument : arguments)
            line += (line.empty() ? L"" : L" ") + QuoteArgument(argument);
        return RunConsoleProgramSeparately(installation_ + kLvmenu, line);
    }

    // The calls the stand-in recorded, one a line.
    std::vector<std::wstring> Calls() const
    {
        // Calls of several runs in one case add up here, so a loop that needs one run's calls
        // deletes log_ first.
        std::vector<std::wstring> calls = Lines(FromUtf8(ReadFileBytes(log_)));
        // The last call ends with a line break too, which leaves an empty line after it.
        if (!calls.empty() && calls.back().empty())
            calls.pop_back();
        return calls;
    }

    std::wstring PackageUri() const { return FileUri(installation_ + L"\\" + kPackageFile); }
    std::wstring InstallationUri() const { return FileUri(installation_); }

    // Declared first, since the other two are made from it in the constructor, and so destroyed
    // last.
    TempFolder folder_;
    const std::wstring installation_;
    const std::wstring log_;
};

TEST_F(PackageCommand, RegistersForTheUserWithTheInstallationAsExternalLocation)
{
    const SeparateRun run = Run({L"package", L"register"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    // Neither --package nor --external was given, so both URIs come from where lvmenu itself lies:
    // the parent of its architecture's folder.
    EXPECT_EQ(std::vector<std::wstring>{L"AddPackageByUriAsync|" + PackageUri() + L"|" + InstallationUri()}, Calls());
    EXPECT_TRUE(HasLine(run.output, L"lvmenu package register: " + std::wstring(kTestFamilyName) + L" version " +
                                        LV_VERSION_TEXT L" registered for this user, with its external location " +
                                        installation_))
        << ToUtf8(run.output);
}

TEST_F(PackageCommand, RegistersForAllUsersByStagingAndProvisioningTheFamily)
{
    const SeparateRun run = Run({L"package", L"register", L"--all-users"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    // Order matters: provisioning names only the family, so the package itself must have been
    // staged before.
    const std::vector<std::wstring> expected = {
        L"StagePackageByUriAsync|" + PackageUri() + L"|" + InstallationUri(),
        L"ProvisionPackageForAllUsersAsync|" + std::wstring(kTestFamilyName),
    };
    EXPECT_EQ(expected, Calls());
}

TEST_F(PackageCommand, RegistersThePackageAndFolderItIsGiven)
{
    const std::wstring package = folder_ / L"elsewhere\\other.msix";
    const std::wstring external = folder_ / L"other install";
    CopyFileTo(FixturePath(L"stored.msix"), package);
    // Without this file registration would be refused, as the next case shows. The space in the
    // folder's name must come out as %20 in the URI.
    WriteFileBytes(external + L"\\x64\\LVShellExt.dll", "MZ");
    const SeparateRun run = Run({L"package", L"register", L"--package", package, L"--external", external});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    EXPECT_EQ(std::vector<std::wstring>{L"AddPackageByUriAsync|" + FileUri(package) + L"|" + FileUri(external)},
              Calls());
}

TEST_F(PackageCommand, RefusesAnExternalLocationWithoutTheManifestsDll)
{
    const std::wstring empty = folder_.AddFolder(L"empty");
    const SeparateRun run = Run({L"package", L"register", L"--all-users", L"--external", empty});
    EXPECT_EQ(1u, run.exitCode);
    // The check comes before the first call, so no package is left staged when it fails.
    EXPECT_TRUE(Calls().empty());
    EXPECT_NE(std::wstring::npos, run.errors.find(L"holds no x64\\LVShellExt.dll")) << ToUtf8(run.errors);
}

TEST_F(PackageCommand, UnregistersTheUsersPackage)
{
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    const SeparateRun run = Run({L"package", L"unregister"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    const std::vector<std::wstring> calls = Calls();
    ASSERT_EQ(2u, calls.size());
    // The current user named by SID.
    const std::wstring find = L"FindPackagesByUserSecurityIdPackageFamilyName|S-1-5-";
    // The rest of the SID differs from one account to the next, so only its start and the part
    // after the last | are compared.
    EXPECT_EQ(find, calls[0].substr(0, find.size()));
    EXPECT_EQ(L"|" + std::wstring(kTestFamilyName), calls[0].substr(calls[0].rfind(L'|')));
    EXPECT_EQ(L"RemovePackageAsync|" + std::wstring(kFullName), calls[1]);
}

TEST_F(PackageCommand, UnregistersForAllUsersByDeprovisioningAndRemovingEverywhere)
{
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    const SeparateRun run = Run({L"package", L"unregister", L"--all-users"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    // Deprovisioning comes first: while the package is provisioned, a new sign-in could register
    // it again behind the removal.
    const std::vector<std::wstring> expected = {
        L"DeprovisionPackageForAllUsersAsync|" + std::wstring(kTestFamilyName),
        L"FindPackagesByPackageFamilyName|" + std::wstring(kTestFamilyName),
        L"RemovePackageWithOptionsAsync|" + std::wstring(kFullName) + L"|0x80000",
    };
    EXPECT_EQ(expected, Calls());
    EXPECT_TRUE(
        HasLine(run.output, L"lvmenu package unregister: " + std::wstring(kFullName) + L" removed for all users"))
        << ToUtf8(run.output);
}

TEST_F(PackageCommand, UnregistersNothingSuccessfullyWhenThePackageIsNotThere)
{
    const SeparateRun user = Run({L"package", L"unregister"});
    EXPECT_EQ(0u, user.exitCode) << ToUtf8(user.errors);
    EXPECT_NE(std::wstring::npos, user.output.find(L"nothing to remove")) << ToUtf8(user.output);

    // Windows answers a family that is not provisioned with "package not found".
    SetVariable(L"LV_DEPLOYMENT_FAIL", L"DeprovisionPackageForAllUsersAsync");
    SetVariable(L"LV_DEPLOYMENT_ERROR_CODE", L"80073CF1");
    const SeparateRun all = Run({L"package", L"unregister", L"--all-users"});
    EXPECT_EQ(0u, all.exitCode) << ToUtf8(all.errors);
    // These are the calls of both runs so far. `Remove` is part of both removing calls' names, so
    // neither was made.
    for (const std::wstring& call : Calls())
        EXPECT_EQ(std::wstring::npos, call.find(L"Remove")) << ToUtf8(call);

    // Listed, but gone when it is removed: said as it is, not as a removal.
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    // The error code set above still holds, so this removal fails with "package not found" as
    // well.
    SetVariable(L"LV_DEPLOYMENT_FAIL", L"RemovePackageAsync");
    const SeparateRun gone = Run({L"package", L"unregister"});
    EXPECT_EQ(0u, gone.exitCode) << ToUtf8(gone.errors);
    EXPECT_EQ(L"RemovePackageAsync|" + std::wstring(kFullName), Calls().back());
    EXPECT_TRUE(HasLine(gone.output, L"lvmenu package unregister: " + std::wstring(kFullName) +
                                         L" was gone already: the package manager found no such package to remove "
                                         L"for this user"))
        << ToUtf8(gone.output);
    EXPECT_EQ(std::wstring::npos, gone.output.find(L" removed for ")) << ToUtf8(gone.output);
}

TEST_F(PackageCommand, ReportsAFailedOperationsTextAndCodes)
{
    // The third case fails in the second step, so staging has gone through before it.
    const struct
    {
        std::vector<std::wstring> arguments;
        const wchar_t* failing;
    } kCases[] = {
        {{L"package", L"register"}, L"AddPackageByUriAsync"},
        {{L"package", L"register", L"--all-users"}, L"StagePackageByUriAsync"},
        {{L"package", L"register", L"--all-users"}, L"ProvisionPackageForAllUsersAsync"},
    };
    for (const auto& test : kCases)
    {
        ::DeleteFileW(log_.c_str());
        SetVariable(L"LV_DEPLOYMENT_FAIL", test.failing);
        SetVariable(L"LV_DEPLOYMENT_ERROR_CODE", L"800B0109");
        SetVariable(L"LV_DEPLOYMENT_ERROR_TEXT", L"The root certificate of the signature is not trusted.");
        const SeparateRun run = Run(test.arguments);
        EXPECT_EQ(1u, run.exitCode) << ToUtf8(test.failing);
        EXPECT_NE(std::wstring::npos, run.errors.find(std::wstring(test.failing) + L" failed (status Error"))
            << ToUtf8(run.errors);
        EXPECT_TRUE(HasLineStarting(run.errors, L"  ExtendedErrorCode: 0x800B0109")) << ToUtf8(run.errors);
        EXPECT_TRUE(HasLine(run.errors, L"  ErrorText: The root certificate of the signature is not trusted."))
            << ToUtf8(run.errors);
        EXPECT_NE(std::wstring::npos, run.errors.find(L"Trusted People")) << ToUtf8(run.errors);
        // Nothing is provisioned after a failed staging.
        const std::vector<std::wstring> calls = Calls();
        ASSERT_FALSE(calls.empty());
        // The name before the first | is the call; the last one logged must be the one that
        // failed.
        EXPECT_EQ(std::wstring(test.failing), calls.back().substr(0, calls.back().find(L'|')));
    }
}

TEST_F(PackageCommand, KeepsWhatItSaidInTheLogItIsGiven)
{
    const std::wstring log = folder_ / L"lvmenu.log";
    SetVariable(L"LV_DEPLOYMENT_FAIL", L"StagePackageByUriAsync");
    SetVariable(L"LV_DEPLOYMENT_ERROR_CODE", L"80073CF3");
    SetVariable(L"LV_DEPLOYMENT_ERROR_TEXT", L"Package failed updates, dependency or conflict validation.");
    EXPECT_EQ(1u, Run({L"package", L"register", L"--all-users", L"--log", log}).exitCode);
    // Only the staging call was told to fail, so this run succeeds with the failure settings still
    // in place.
    EXPECT_EQ(0u, Run({L"package", L"unregister", L"--all-users", L"--log", log}).exitCode);
    // Each record starts with the time: "2026-12-31 13:05:00 UTC ".
    std::vector<std::wstring> records;
    for (const std::wstring& line : Lines(FromUtf8(ReadFileBytes(log))))
    {
        // The date, a space and the time take 10 + 1 + 8 = 19 characters and " UTC " five more, so
        // the text starts at 24. Lines without a time, such as the ErrorText one, are passed over
        // and checked below.
        if (line.size() > 24 && line.compare(19, 5, L" UTC ") == 0)
            records.push_back(line.substr(24));
    }
    const std::vector<std::wstring> expected = {
        L"lvmenu package register --all-users --log " + log,
        L"lvmenu package: StagePackageByUriAsync failed (status Error, error code 0x80073CF3)",
        L"lvmenu package unregister --all-users --log " + log,
        L"lvmenu package unregister: " + std::wstring(kTestFamilyName) + L" no longer provisioned for new sign-ins",
        L"lvmenu package unregister: " + std::wstring(kTestFamilyName) +
            L" is not registered for all users: nothing "
            L"to remove",
    };
    EXPECT_EQ(expected, records);
    EXPECT_TRUE(HasLine(FromUtf8(ReadFileBytes(log)),
                        L"  ErrorText: Package failed updates, dependency or conflict validation."));
}

TEST_F(PackageCommand, GivesUpOnAnOperationThatNeverEnds)
{
    SetVariable(L"LV_DEPLOYMENT_HANG", L"AddPackageByUriAsync");
    SetVariable(L"LVMENU_PACKAGE_WAIT_MS", L"300");
    const SeparateRun run = Run({L"package", L"register"});
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_NE(std::wstring::npos, run.errors.find(L"AddPackageByUriAsync did not finish within 300 ms (status Started, "
                                                  L"error code 0x00000000); lvmenu cancelled it"))
        << ToUtf8(run.errors);
    const std::vector<std::wstring> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(L"Cancel|AddPackageByUriAsync", calls.back());
}

TEST_F(PackageCommand, StatusReportsThePackagesState)
{
    const std::wstring withoutDll = folder_.AddFolder(L"old install");
    const struct
    {
        const wchar_t* name;
        std::wstring registered;
        const wchar_t* provisioned;
        // A DLL missing from the external location counts as a failure too, although the package
        // is registered.
        DWORD exitCode;
        // Lines that must be there, not the whole output. The advice depends on the state: a
        // provisioned package needs only a new sign-in, an absent one must be registered.
        std::vector<std::wstring> lines;
    } kCases[] = {
        {L"registered and provisioned",
         installation_,
         L"1",
         0,
         {L"  for all users: provisioned: every user gets it at sign-in",
          L"  for this user: registered, version " LV_VERSION_TEXT L" (" + std::wstring(kFullName) + L")",
          L"  external location: " + installation_, L"  x64\\LVShellExt.dll: present"}},
        {L"absent",
         L"",
         L"",
         1,
         {L"  for all users: not provisioned", L"  for this user: not registered",
          L"  fix: lvmenu package register --all-users (as administrator), or " + Repair()}},
        {L"provisioned, not yet registered for this user",
         L"",
         L"1",
         1,
         {L"  for this user: not registered", L"  fix: sign out and in again, or " + Repair()}},
        {L"pointing at a folder without the DLL",
         withoutDll,
         L"",
         1,
         {L"  external location: " + withoutDll, L"  x64\\LVShellExt.dll: missing"}},
    };
    for (const auto& test : kCases)
    {
        SetVariable(L"LV_DEPLOYMENT_REGISTERED", test.registered);
        SetVariable(L"LV_DEPLOYMENT_PROVISIONED", test.provisioned);
        const SeparateRun run = Run({L"package", L"status"});
        EXPECT_EQ(test.exitCode, run.exitCode) << ToUtf8(test.name) << "\n" << ToUtf8(run.output);
        EXPECT_TRUE(HasLine(run.output, L"  family name: " + std::wstring(kTestFamilyName))) << ToUtf8(run.output);
        for (const std::wstring& line : test.lines)
            EXPECT_TRUE(HasLine(run.output, line)) << ToUtf8(test.name) << ": " << ToUtf8(line) << "\n"
                                                   << ToUtf8(run.output);
    }
}

TEST_F(PackageCommand, DoesNothingBelowWindows11)
{
    EXPECT_TRUE(SetWindowsBuild(19045));
    // Having nothing to do is success for these two, while status below gives 3.
    for (const wchar_t* action : {L"register", L"unregister"})
    {
        const SeparateRun run = Run({L"package", action, L"--all-users"});
        EXPECT_EQ(0u, run.exitCode) << ToUtf8(action) << ToUtf8(run.errors);
        EXPECT_TRUE(HasLine(run.output, L"lvmenu package " + std::wstring(action) +
                                            L": nothing to do on Windows build 19045: only Windows 11 (build 22000 "
                                            L"and later) takes its first context menu's entries from packages"))
            << ToUtf8(run.output);
    }
    const SeparateRun status = Run({L"package", L"status"});
    EXPECT_EQ(3u, status.exitCode);
    EXPECT_TRUE(HasLine(status.output, L"lvmenu package status: this Windows is build 19045, older than Windows 11 "
                                       L"(build 22000): its first context menu needs no package"))
        << ToUtf8(status.output);
    // Covers the three runs above: the build is judged before the package manager is touched.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PackageCommand, StatusSaysWhenThereIsNoPackageManager)
{
    // Only the manager's own class goes; activating it then fails with 0x80040154, the code for a
    // class that is not registered.
    UnregisterStandIn(Abi::kPackageManagerClass);
    const SeparateRun run = Run({L"package", L"status"});
    EXPECT_EQ(3u, run.exitCode) << ToUtf8(run.output);
    EXPECT_TRUE(HasLineStarting(run.output, L"lvmenu package status: this Windows has no package manager that "
                                            L"registers packages with an external location (0x80040154"))
        << ToUtf8(run.output);
}

// The Runtime's functions taken from a DLL that is not there, and from one of System32
// that lacks them, as Windows 7 has no Windows Runtime.
TEST_F(PackageCommand, SaysWhenThereIsNoWindowsRuntime)
{
    // Error 126, module not found, is 0x7E and error 127, procedure not found, 0x7F; as HRESULTs
    // they get 0x8007 in front.
    const struct
    {
        const wchar_t* library;
        const wchar_t* code;
    } kCases[] = {
        {L"LorvaneNoRuntime.dll", L"0x8007007E"},
        {L"kernel32.dll", L"0x8007007F"},
    };
    for (const auto& test : kCases)
    {
        SetVariable(L"LVMENU_RUNTIME_LIBRARY", test.library);
        for (const wchar_t* action : {L"register", L"unregister", L"status"})
        {
            const SeparateRun run = Run({L"package", action});
            EXPECT_EQ(3u, run.exitCode) << ToUtf8(test.library) << " " << ToUtf8(action);
            EXPECT_TRUE(HasLineStarting(run.errors, L"lvmenu package: this Windows has no Windows Runtime (" +
                                                        std::wstring(test.code)))
                << ToUtf8(test.library) << " " << ToUtf8(action) << "\n"
                << ToUtf8(run.errors);
        }
    }
    EXPECT_TRUE(Calls().empty());
}

// A bcrypt.dll put beside the shipped lvmenu, as whoever may write to an installation
// folder can. Wine takes a DLL found there before its own only when told to prefer
// native ones, as Windows knows no other kind. (Not so version.dll: Wine's own gdi32
// imports it, and Wine takes it from the program's folder, where Windows takes a
// KnownDLL's imports from System32.)
TEST_F(PackageCommand, LoadsNoBcryptPutBesideIt)
{
    // Replaces the tests' build that the constructor put there by the shipped one.
    CopyFileTo(ProgramDirectory() + L"lvmenu.exe", installation_ + kLvmenu);
    const std::wstring lvmenu = installation_ + kLvmenu;
    CopyFileTo(ProgramDirectory() + L"PlantedDll.dll", lvmenu.substr(0, lvmenu.rfind(L'\\')) + L"\\bcrypt.dll");
    const std::wstring loaded = folder_ / L"planted.log";
    // The planted DLL would leave its trace in this file if it were loaded; the check at the end
    // reads it.
    const EnvironmentOverride planted(L"LV_PLANTED_LOG", loaded.c_str());
    const std::wstring appDefaults = L"Software\\Wine\\AppDefaults\\lvmenu.exe";
    SetText(HKEY_CURRENT_USER, appDefaults + L"\\DllOverrides", L"bcrypt", L"native,builtin", 0);

    // The family name is bcrypt's hash of the publisher.
    const SeparateRun run = Run({L"package", L"status"});
    ::RegDeleteTreeW(HKEY_CURRENT_USER, appDefaults.c_str());
    // Shows that the hash was worked out, so a real bcrypt was loaded; without it, a run that
    // never got that far would pass.
    EXPECT_TRUE(HasLine(run.output, L"  family name: " + std::wstring(kTestFamilyName))) << ToUtf8(run.output);
    EXPECT_EQ("", ReadFileBytes(loaded));
}

TEST_F(PackageCommand, DoctorReportsThePackageOnWindows11)
{
    // The Windows 11 command's class, as the DLL registers it: with the package, this
    // user sees its entry in the first context menu.
    const std::wstring commandClass = L"Software\\Classes\\CLSID\\{49FC52D5-4D26-4AB2-A6EF-7F645EC29312}";
    // COM reads a class's DLL path from the default value of this key, hence the null name.
    SetText(HKEY_CURRENT_USER, commandClass + L"\\InprocServer32", nullptr, installation_ + L"\\x64\\LVShellExt.dll",
            0);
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

    // The command's class stays registered in this part: what changes doctor's answer is the
    // package alone.
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", L"");
    const std::vector<std::wstring> expected = {
        L"PROBLEM  Windows 11 package: the package " + std::wstring(kTestFamilyName) +
            L" is not registered for this user",
        L"         fix: lvmenu package register --all-users (as administrator), or " + Repair()};
    const SeparateRun unregistered = Run({L"doctor"});
    // Two lines from the start of the problem: the fix must come right after it.
    EXPECT_EQ(expected, Block(unregistered.output, L"PROBLEM  Windows 11 package:", 2));
    EXPECT_TRUE(HasLineStarting(unregistered.output,
                                windows11 + L"the classic Lorvane entry alone, " + classicMenus +
                                    L"; the first context menu shows the Windows 11 command"))
        << ToUtf8(unregistered.output);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, commandClass.c_str());

    // Installed for this user alone: registered the way that installation registers it.
    const std::wstring record = L"Software\\Kestrane Software\\Lorvane Dynamic Shell Menu";
    // With the installation recorded under the user's key, the problem reads the same, but the fix
    // drops --all-users and gives msiexec its own ALLUSERS property.
    SetText(HKEY_CURRENT_USER, record, L"InstallFolder", installation_, KEY_WOW64_64KEY);
    const std::vector<std::wstring> perUser = {
        expected[0], L"         fix: lvmenu package register, or " + Repair(L" ALLUSERS=\"\"")};
    EXPECT_EQ(perUser, Block(Run({L"doctor"}).output, L"PROBLEM  Windows 11 package:", 2));
    ::RegDeleteKeyExW(HKEY_CURRENT_USER, record.c_str(), KEY_WOW64_64KEY, 0);

    // The user's keys are gone by now, and below Windows 11 doctor leaves the package out
    // altogether.
    EXPECT_TRUE(SetWindowsBuild(19045));
    const SeparateRun older = Run({L"doctor"});
    EXPECT_EQ(std::wstring::npos, older.output.find(L"Windows 11 package")) << ToUtf8(older.output);
}

TEST_F(PackageCommand, RefusesCommandLinesItCannotRun)
{
    // In turn: no action, an unknown one, an option that status lacks, one that unregister lacks,
    // and an option without its value. Only the first list names its type, from which the others'
    // is deduced.
    for (const std::vector<std::wstring>& arguments : {std::vector<std::wstring>{L"package"},
                                                       {L"package", L"install"},
                                                       {L"package", L"status", L"--all-users"},
                                                       {L"package", L"unregister", L"--external", L"C:\\"},
                                                       {L"package", L"register", L"--package"}})
    {
        const SeparateRun run = Run(arguments);
        EXPECT_EQ(2u, run.exitCode) << ToUtf8(arguments.back());
        EXPECT_TRUE(HasLineStarting(run.errors, L"usage: lvmenu package")) << ToUtf8(run.errors);
    }
    EXPECT_TRUE(Calls().empty());
}

TEST(UntrustedAccess, NamesTheFirstAccountThatMayChangeTheObjectOrReplaceWhatItHolds)
{
    // Taken as the account that lvmenu runs as; the SID ending in 1002 in the cases differs only
    // in that last number and so is somebody else.
    constexpr wchar_t kRunning[] = L"S-1-5-21-1-2-3-1001";
    const struct
    {
        const char* name;
        // In SDDL, O: is the owner and D: the access list, whose entries give type, flags, rights
        // and account. WD is Everyone where an account stands, but the right to change the access
        // list where rights stand. IO among the flags makes an entry count only for what is
        // created inside.
        const wchar_t* descriptor;
        // Object asks who may change the thing itself, Above who may take away or replace what a
        // folder holds. The two ProgramData rows put one access list to both questions and expect
        // different answers: creating new items replaces none.
        Reach reach;
        const wchar_t* verdict;
    } kCases[] = {
        {"Program Files", L"O:S-1-5-80-956008885-3418522649-1831038044-1850970231-2045978651D:PAI"
         L"(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1850970231-2045978651)(A;OICIIO;GA;;;CO)"
         L"(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)",
         Reach::Object, L""},
        {"a folder of C:\\ that inherits Authenticated Users: modify",
         L"O:BAD:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;0x1301bf;;;AU)(A;OICIID;0x1200a9;;;BU)",
         Reach::Object, L"Authenticated Users (S-1-5-11) may change it"},
        {"Users: write", L"O:SYD:(A;;FA;;;SY)(A;;FW;;;BU)", Reach::Object, L"Users (S-1-5-32-545) may change it"},
        {"Everyone: generic write", L"O:SYD:(A;;GW;;;WD)", Reach::Object, L"Everyone (S-1-1-0) may change it"},
        {"Users: write, for what is made inside alone", L"O:SYD:(A;;FA;;;SY)(A;OICIIO;FW;;;BU)", Reach::Object, L""},
        {"Users: write attributes", L"O:SYD:(A;;FA;;;SY)(A;;0x1200a9;;;BU)(A;;0x100;;;BU)", Reach::Object, L""},
        {"Users denied all", L"O:SYD:(D;;FA;;;BU)(A;;FA;;;SY)", Reach::Object, L""},
        {"ProgramData, above: Users may create files and folders", L"O:SYD:(A;OICI;FA;;;SY)(A;CI;0x116;;;BU)",
         Reach::Above, L""},
        {"ProgramData, as the object", L"O:SYD:(A;OICI;FA;;;SY)(A;CI;0x116;;;BU)", Reach::Object,
         L"Users (S-1-5-32-545) may change it"},
        {"above: Users may delete entries", L"O:SYD:(A;;FA;;;SY)(A;;0x40;;;BU)", Reach::Above,
         L"Users (S-1-5-32-545) may take away or replace what it holds"},
        {"above: Users may change the access list", L"O:SYD:(A;;FA;;;SY)(A;;WD;;;BU)", Reach::Above,
         L"Users (S-1-5-32-545) may take away or replace what it holds"},
        {"owned by another user", L"O:S-1-5-21-1-2-3-1002D:(A;;FA;;;SY)", Reach::Above,
         L"it is owned by S-1-5-21-1-2-3-1002, who may change who else may change it"},
        {"owned by and open to the account lvmenu runs as",
         L"O:S-1-5-21-1-2-3-1001D:(A;;FA;;;S-1-5-21-1-2-3-1001)(A;;FA;;;SY)", Reach::Object, L""},
        {"no access list", L"O:SY", Reach::Above, L"it has no access list, so everyone may change it"},
    };
    PSID running = nullptr;
    ASSERT_TRUE(::ConvertStringSidToSidW(kRunning, &running));
    // Both conversion functions allocate with LocalAlloc, so their results are handed to
    // LocalMemory for freeing. `running` stays in use as a plain pointer in the loop.
    const LocalMemory ownedRunning(running);
    for (const auto& test : kCases)
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(test.descriptor, SDDL_REVISION_1,
                                                                           &descriptor, nullptr))
            << test.name;
        const LocalMemory owned(descriptor);
        EXPECT_EQ(test.verdict, UntrustedAccess(descriptor, running, test.reach)) << test.name;
    }
}

// A symbolic link at `link` to `target`. Wine's CreateSymbolicLinkW makes none, but Wine
// follows its host's links as though they were the files they lead to, so there the
// host's ln makes one.
void MakeSymbolicLink(const std::wstring& link, const std::wstring& target)
{
    if (!RunningUnderWine())
    {
        // The flag lets an account without the symbolic link privilege make one when developer
        // mode is on.
        ASSERT_TRUE(::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE));
        return;
    }
    using UnixName = char*(CDECL*)(LPCWSTR);
    using Spawn = LONG(CDECL*)(char* const*, int);
    // These functions exist in Wine's DLLs alone, so they are looked up by name rather than
    // linked.
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const auto spawn = reinterpret_cast<Spawn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
    ASSERT_TRUE(unixName && spawn);
    // `from` is the link and `to` its target. Both strings come from the process heap, and the
    // caller frees them.
    char* from = unixName(link.c_str());
    char* to = unixName(target.c_str());
    ASSERT_TRUE(from && to);
    char program[] = "/bin/ln";
    char symbolic[] = "-s";
    // ln takes the existing target before the new link's name, and the list must end with a null
    // pointer.
    char* const argv[] = {program, symbolic, to, from, nullptr};
    EXPECT_EQ(0, spawn(argv, 1)) << ToUtf8(link);
    ::HeapFree(::GetProcessHeap(), 0, from);
    ::HeapFree(::GetProcessHeap(), 0, to);
}

// While it lives, Everyone may change the file or folder too.
class EveryoneMayChange
{
public:
    // Reads the object's access list, adds one entry to a copy and sets the result; the destructor
    // puts the first list back. Failures are only reported, as a constructor cannot hold a
    // googletest ASSERT.
    explicit EveryoneMayChange(std::wstring path) : path_(std::move(path))
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        EXPECT_EQ(DWORD{ERROR_SUCCESS}, ::GetNamedSecurityInfoW(path_.c_str(), SE_FILE_OBJECT,
                                                                DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                                                &original_, nullptr, &descriptor));
        descriptor_.Reset(descriptor);
        // Zeroed, so the inheritance flags are none: the entry holds for this object and not for
        // what lies inside it, and a refusal can name exactly the object opened up.
        EXPLICIT_ACCESSW everyone = {};
        everyone.grfAccessPermissions = FILE_GENERIC_WRITE | DELETE;
        // Adds to the rights that are there; the entries for other accounts stay.
        everyone.grfAccessMode = GRANT_ACCESS;
        everyone.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        everyone.Trustee.ptstrName = const_cast<wchar_t*>(L"Everyone");
        PACL changed = nullptr;
        EXPECT_EQ(DWORD{ERROR_SUCCESS}, ::SetEntriesInAclW(1, &everyone, original_, &changed));
        changed_.Reset(changed);
        EXPECT_EQ(DWORD{ERROR_SUCCESS}, Set(changed));
    }
    ~EveryoneMayChange() { Set(original_); }
    // A copy's end would put the old list back while the first object still counts on the change.
    EveryoneMayChange(const EveryoneMayChange&) = delete;
    EveryoneMayChange& operator=(const EveryoneMayChange&) = delete;

private:
    // Changes the access list only: owner, group and audit list are passed as null and not named
    // in the flags.
    DWORD Set(PACL list)
    {
        return ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path_.c_str()), SE_FILE_OBJECT,
                                       DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
    }

    std::wstring path_;
    // Points into the block that descriptor_ owns and is never freed itself. The destructor's body
    // still needs it, and the members are freed only after that body.
    PACL original_ = nullptr;
    LocalMemory descriptor_;
    LocalMemory changed_;
};

TEST_F(PackageCommand, WritesItsLogIntoAPlainFileOfThatNameAloneNeverThroughALink)
{
    const std::wstring target = folder_ / L"elsewhere\\secret.txt";
    const std::wstring missing = folder_ / L"elsewhere\\made.txt";
    // Read again after each case, so a write that went through a link would show.
    WriteFileBytes(target, "secret\n");
    // Windows opens the link itself; Wine follows it, to another file or to none.
    const bool followed = RunningUnderWine();
    const wchar_t* const kLink = L"it is a link (a reparse point)";
    const struct
    {
        const char* name;
        // The paths come as parameters because only a lambda without captures turns into a plain
        // function pointer.
        void (*plant)(const std::wstring& log, const std::wstring& target, const std::wstring& missing);
        const char* before; // the log's bytes before the run, where it is written
        // Null where the log must be written; then `before` is what it must still begin with.
        // Where there is a refusal, `before` is null and not read.
        const wchar_t* refusal;
    } kCases[] = {
        {"nothing there", [](const std::wstring&, const std::wstring&, const std::wstring&) {}, "", nullptr},
        {"a plain file", [](const std::wstring& log, const std::wstring&, const std::wstring&) {
             WriteFileBytes(log, "earlier\n");
         }, "earlier\n", nullptr},
        {"a link to another file", [](const std::wstring& log, const std::wstring& target, const std::wstring&) {
             MakeSymbolicLink(log, target);
         }, nullptr, followed ? L"it is a link to another file" : kLink},
        {"a link that leads nowhere", [](const std::wstring& log, const std::wstring&, const std::wstring& missing) {
             MakeSymbolicLink(log, missing);
         }, nullptr, followed ? L"it cannot be opened" : kLink},
        {"a second name of another file", [](const std::wstring& log, const std::wstring& target,
                                              const std::wstring&) {
             ASSERT_TRUE(::CreateHardLinkW(log.c_str(), target.c_str(), nullptr));
         }, nullptr, L"it has 2 names (hard links)"},
        {"a folder", [](const std::wstring& log, const std::wstring&, const std::wstring&) { CreateFolders(log); },
         nullptr, L"it cannot be opened"},
    };
    int number = 0;
    for (const auto& test : kCases)
    {
        // A folder for each case, so that a link or file planted by one is not met by the next.
        const std::wstring log = folder_.AddFolder(L"case " + std::to_wstring(++number)) + L"\\Lorvane-package.log";
        test.plant(log, target, missing);
        const SeparateRun run = Run({L"package", L"unregister", L"--log", log});
        // The command succeeds with or without its log; a refusal is only reported in the errors.
        EXPECT_EQ(0u, run.exitCode) << test.name << "\n" << ToUtf8(run.errors);
        EXPECT_EQ("secret\n", ReadFileBytes(target)) << test.name;
        EXPECT_FALSE(PathExists(missing)) << test.name;
        if (test.refusal)
        {
            EXPECT_TRUE(HasLineStarting(run.errors, L"lvmenu package: nothing is written to the log " + log + L": " +
                                                        test.refusal))
                << test.name << "\n" << ToUtf8(run.errors);
            continue;
        }
        const std::string written = ReadFileBytes(log);
        // Earlier content must still stand at the start: lvmenu appends.
        EXPECT_EQ(test.before, written.substr(0, std::string(test.before).size())) << test.name;
        EXPECT_NE(std::string::npos, written.find(" UTC lvmenu package unregister --log ")) << test.name << written;
        EXPECT_TRUE(run.errors.empty()) << test.name << "\n" << ToUtf8(run.errors);
    }

    // Nor into a folder where others may plant such a link.
    const std::wstring open = folder_.AddFolder(L"open to everyone");
    // Ends before the fixture's folder_ does, so the access list is back before the folder goes.
    const EveryoneMayChange everyone(open);
    const SeparateRun run = Run({L"package", L"unregister", L"--log", open + L"\\Lorvane-package.log"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    EXPECT_TRUE(HasLine(run.errors, L"lvmenu package: nothing is written to the log " + open +
                                        L"\\Lorvane-package.log: " + open + L": Everyone (S-1-1-0) may change it"))
        << ToUtf8(run.errors);
    EXPECT_TRUE(FolderContents(open).empty());
}

TEST_F(PackageCommand, DoesNothingForAllUsersWhereOthersMayChangeWhatTheSystemRunsOrReads)
{
    const std::wstring lvmenu = installation_ + kLvmenu;
    const std::wstring lvmenuFolder = lvmenu.substr(0, lvmenu.find_last_of(L'\\'));
    const std::wstring package = installation_ + L"\\" + kPackageFile;
    const std::wstring log = folder_ / L"lvmenu.log";
    const struct
    {
        std::wstring open; // the file or folder Everyone may change
        std::vector<std::wstring> arguments;
        // The wording follows the role: the installation folder is judged by what it holds, and
        // the program's folder, the package and the DLL by who may change them.
        std::wstring reason;
    } kCases[] = {
        {lvmenuFolder, {L"package", L"register", L"--all-users"}, lvmenuFolder + L": Everyone (S-1-1-0) may change it"},
        {package, {L"package", L"register", L"--all-users"}, package + L": Everyone (S-1-1-0) may change it"},
        {installation_, {L"package", L"register", L"--all-users"},
         installation_ + L": Everyone (S-1-1-0) may take away or replace what it holds"},
        {installation_ + L"\\x64\\LVShellExt.dll", {L"package", L"register", L"--all-users"},
         installation_ + L"\\x64\\LVShellExt.dll: Everyone (S-1-1-0) may change it"},
        {package, {L"package", L"unregister", L"--all-users"}, package + L": Everyone (S-1-1-0) may change it"},
    };
    // There is a package to remove, so the unregister case would make calls if it were not
    // refused.
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    for (const auto& test : kCases)
    {
        ::DeleteFileW(log_.c_str());
        ::DeleteFileW(log.c_str());
        const EveryoneMayChange everyone(test.open);
        std::vector<std::wstring> arguments = test.arguments;
        arguments.insert(arguments.end(), {L"--log", log});
        const SeparateRun run = Run(arguments);
        EXPECT_EQ(1u, run.exitCode) << ToUtf8(test.reason);
        EXPECT_TRUE(Calls().empty()) << ToUtf8(test.reason);
        const std::wstring said = L"lvmenu package: nothing is done for all users: " + test.reason;
        EXPECT_TRUE(HasLine(run.errors, said)) << ToUtf8(run.errors);
        // The log lies in folder_, outside the installation, so it can still be written and must
        // tell of the refusal.
        EXPECT_NE(std::wstring::npos, FromUtf8(ReadFileBytes(log)).find(said)) << ToUtf8(test.reason);
    }

    // For the user alone, nothing runs as anyone else.
    const EveryoneMayChange everyone(lvmenuFolder);
    // The program's folder is open just as in the first case above, where --all-users was refused.
    const SeparateRun run = Run({L"package", L"register"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    // The loop left no calls in log_, so this one is the only one.
    EXPECT_EQ(std::vector<std::wstring>{L"AddPackageByUriAsync|" + PackageUri() + L"|" + InstallationUri()}, Calls());
}
}
