// lvpackage, the program the MSI's custom actions run, against the package manager's
// stand-in (deployment_standin/): which calls reach Windows' package manager, with which
// arguments, and what lvpackage makes of each way an operation can end, says and logs.
// lvpackage (the tests' build of it, with their seams) runs from an installation laid
// out as the MSI lays it out, so that its defaults are the installation's package and
// folder. Beside it, the registration's own parts: its locations and write access.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "support/EnvironmentOverride.h"
#include "packageregistration/Fixtures.h"
#include "packageregistration/PackageLocations.h"
#include "packageregistration/WriteAccess.h"
#include "shellhost/ServerDll.h"
#include "shellhost/TempFolder.h"
#include "shellhost/WineDetection.h"
#include "support/CaseBuilder.h"
#include "support/ConsoleProgram.h"
#include "support/PackageInstallation.h"
#include "support/ProgramText.h"
#include "support/WindowsBuild.h"
#include "win/FileBytes.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
// An installation's folder, and its package and external location.
struct LocationsCase : CaseBuilder<LocationsCase>
{
    // The folder as a caller may pass it, with or without backslashes at its end; the two expected
    // paths are the tidied form.
    const wchar_t* folder = L"";
    const wchar_t* package = L"";
    const wchar_t* external = L"";

    LocationsCase& HasPackage(const wchar_t* path) { return Set(&LocationsCase::package, path); }
    LocationsCase& HasExternalLocation(const wchar_t* path) { return Set(&LocationsCase::external, path); }
};

LocationsCase Installation(const wchar_t* folder)
{
    return LocationsCase{}.Set(&LocationsCase::folder, folder);
}

TEST(PackageLocations, AreTheInstallationFolderAndThePackageInIt)
{
    const LocationsCase kCases[] = {
        Installation(L"C:\\Program Files\\Lorvane")
            .HasPackage(L"C:\\Program Files\\Lorvane\\Lorvane.msix")
            .HasExternalLocation(L"C:\\Program Files\\Lorvane"),
        Installation(L"C:\\Lorvane\\\\").HasPackage(L"C:\\Lorvane\\Lorvane.msix").HasExternalLocation(L"C:\\Lorvane"),
        Installation(L"D:\\").HasPackage(L"D:\\Lorvane.msix").HasExternalLocation(L"D:\\"),
    };
    for (const auto& test : kCases)
    {
        const PackageLocations locations = PackageLocationsIn(test.folder);
        EXPECT_EQ(test.package, locations.package) << ToUtf8(test.folder);
        EXPECT_EQ(test.external, locations.externalFolder) << ToUtf8(test.folder);
    }
}

// lvpackage, the tests' build of it with their seams, in an installation of the fixture package.
class PackageCommand : public PackageInstallation
{
protected:
    // The build with the seams is installed under the name lvpackage.exe; LoadsNoBcryptPutBesideIt
    // names its Wine settings after that file name.
    PackageCommand() : PackageInstallation(L"lvpackage_seams.exe", L"lvpackage.exe", FixturePath(kPackageFile)) {}
};

TEST_F(PackageCommand, RegistersForTheUserWithTheInstallationAsExternalLocation)
{
    const SeparateRun run = Run({L"register"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    // Each recorded call is the operation's name and its arguments, parted by bars. Comparing the
    // whole list also shows that no other call was made.
    EXPECT_EQ(std::vector<std::wstring>{L"AddPackageByUriAsync|" + PackageUri() + L"|" + InstallationUri()}, Calls());
    EXPECT_TRUE(HasLine(run.output, L"lvpackage register: " + std::wstring(kTestFamilyName) + L" version " +
                                        LV_VERSION_TEXT L" registered for this user, with its external location " +
                                        installation_))
        << ToUtf8(run.output);
}

TEST_F(PackageCommand, RegistersForAllUsersByStagingAndProvisioningTheFamily)
{
    const SeparateRun run = Run({L"register", L"--all-users"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    // The order matters: provisioning is given the family name alone, with neither package nor
    // folder, so the package has to be staged with its external location first.
    const std::vector<std::wstring> expected = {
        L"StagePackageByUriAsync|" + PackageUri() + L"|" + InstallationUri(),
        L"ProvisionPackageForAllUsersAsync|" + std::wstring(kTestFamilyName),
    };
    EXPECT_EQ(expected, Calls());
}

TEST_F(PackageCommand, RegistersThePackageAndFolderItIsGiven)
{
    // Both paths lie outside the installation, so a run that fell back on its defaults would
    // record other URIs and fail the comparison.
    const std::wstring package = folder_ / L"elsewhere\\other.msix";
    const std::wstring external = folder_ / L"other install";
    CopyFileTo(FixturePath(L"stored.msix"), package);
    // The manifest's DLL has to exist below the external location, or the run is refused as in the
    // next test. Two bytes are enough for the run to succeed, so its contents do not have to be a
    // working DLL.
    WriteFileBytes(external + L"\\x64\\LVShellExt.dll", "MZ");
    const SeparateRun run = Run({L"register", L"--package", package, L"--external", external});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    EXPECT_EQ(std::vector<std::wstring>{L"AddPackageByUriAsync|" + FileUri(package) + L"|" + FileUri(external)},
              Calls());
}

TEST_F(PackageCommand, RefusesAnExternalLocationWithoutTheManifestsDll)
{
    // The folder exists and is merely empty, so that the refusal is about the DLL in it and not
    // about the folder.
    const std::wstring empty = folder_.AddFolder(L"empty");
    const SeparateRun run = Run({L"register", L"--all-users", L"--external", empty});
    EXPECT_EQ(1u, run.exitCode);
    // The check comes before the first call, so that nothing is staged for a location that could
    // not serve the menu.
    EXPECT_TRUE(Calls().empty());
    EXPECT_NE(std::wstring::npos, run.errors.find(L"holds no x64\\LVShellExt.dll")) << ToUtf8(run.errors);
}

TEST_F(PackageCommand, UnregistersTheUsersPackage)
{
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    const SeparateRun run = Run({L"unregister"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    const std::vector<std::wstring> calls = Calls();
    // Ends the test here when the count is wrong, since calls[0] and calls[1] are read below.
    ASSERT_EQ(2u, calls.size());
    // The current user named by SID.
    const std::wstring find = L"FindPackagesByUserSecurityIdPackageFamilyName|S-1-5-";
    EXPECT_EQ(find, calls[0].substr(0, find.size()));
    // The SID differs with the account that runs the tests, so only the text before it and the
    // last argument, from the last bar on, are compared.
    EXPECT_EQ(L"|" + std::wstring(kTestFamilyName), calls[0].substr(calls[0].rfind(L'|')));
    // The removal takes the full name of the package that was found, not the family name that was
    // searched for.
    EXPECT_EQ(L"RemovePackageAsync|" + std::wstring(kTestFullName), calls[1]);
}

TEST_F(PackageCommand, UnregistersForAllUsersByDeprovisioningAndRemovingEverywhere)
{
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    const SeparateRun run = Run({L"unregister", L"--all-users"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    // Deprovisioning comes first, so that a user who signs in while the package is being removed
    // is not given it again. The search names no user here, and the removal goes through the call
    // that takes options, unlike the removal for one user.
    const std::vector<std::wstring> expected = {
        L"DeprovisionPackageForAllUsersAsync|" + std::wstring(kTestFamilyName),
        L"FindPackagesByPackageFamilyName|" + std::wstring(kTestFamilyName),
        L"RemovePackageWithOptionsAsync|" + std::wstring(kTestFullName) + L"|0x80000",
    };
    EXPECT_EQ(expected, Calls());
    EXPECT_TRUE(
        HasLine(run.output, L"lvpackage unregister: " + std::wstring(kTestFullName) + L" removed for all users"))
        << ToUtf8(run.output);
}

TEST_F(PackageCommand, UnregistersNothingSuccessfullyWhenThePackageIsNotThere)
{
    // LV_DEPLOYMENT_REGISTERED is not set yet, so the search finds no package. That counts as
    // success, because what was asked for already holds.
    const SeparateRun user = Run({L"unregister"});
    EXPECT_EQ(0u, user.exitCode) << ToUtf8(user.errors);
    EXPECT_NE(std::wstring::npos, user.output.find(L"nothing to remove")) << ToUtf8(user.output);

    // Windows answers a family that is not provisioned with "package not found".
    SetVariable(L"LV_DEPLOYMENT_FAIL", L"DeprovisionPackageForAllUsersAsync");
    // The code is given as hexadecimal digits without 0x. It stays set for the rest of the test,
    // so the RemovePackageAsync that is made to fail further down answers with "package not found"
    // as well.
    SetVariable(L"LV_DEPLOYMENT_ERROR_CODE", L"80073CF1");
    const SeparateRun all = Run({L"unregister", L"--all-users"});
    EXPECT_EQ(0u, all.exitCode) << ToUtf8(all.errors);
    // The record of calls grows from run to run, so this loop covers both runs above. Looking for
    // "Remove" catches RemovePackageAsync and RemovePackageWithOptionsAsync alike.
    for (const std::wstring& call : Calls())
        EXPECT_EQ(std::wstring::npos, call.find(L"Remove")) << ToUtf8(call);

    // Listed, but gone when it is removed: said as it is, not as a removal.
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    SetVariable(L"LV_DEPLOYMENT_FAIL", L"RemovePackageAsync");
    const SeparateRun gone = Run({L"unregister"});
    EXPECT_EQ(0u, gone.exitCode) << ToUtf8(gone.errors);
    // Only the last call is compared, because the calls of the two earlier runs are still in the
    // record.
    EXPECT_EQ(L"RemovePackageAsync|" + std::wstring(kTestFullName), Calls().back());
    EXPECT_TRUE(HasLine(gone.output, L"lvpackage unregister: " + std::wstring(kTestFullName) +
                                         L" was gone already: the package manager found no such package to remove "
                                         L"for this user"))
        << ToUtf8(gone.output);
    // Looks for the words that a real removal is reported with, so that the output cannot say both
    // that the package was gone and that it was removed.
    EXPECT_EQ(std::wstring::npos, gone.output.find(L" removed for ")) << ToUtf8(gone.output);
}

// lvpackage's arguments, and the operation of the package manager that fails.
struct FailureCase : CaseBuilder<FailureCase>
{
    std::vector<std::wstring> arguments;
    const wchar_t* failing = L"";

    FailureCase& Failing(const wchar_t* operation) { return Set(&FailureCase::failing, operation); }
};

// Takes the list by value and moves it into the case, so a braced list can be written in place.
FailureCase Arguments(std::vector<std::wstring> arguments)
{
    return FailureCase{}.Set(&FailureCase::arguments, std::move(arguments));
}

TEST_F(PackageCommand, ReportsAFailedOperationsTextAndCodes)
{
    // The last two cases share their arguments and fail at the first and the second step of
    // registering for all users. In the third case staging succeeds, so the failure is met with
    // the package already staged.
    const FailureCase kCases[] = {
        Arguments({L"register"}).Failing(L"AddPackageByUriAsync"),
        Arguments({L"register", L"--all-users"}).Failing(L"StagePackageByUriAsync"),
        Arguments({L"register", L"--all-users"}).Failing(L"ProvisionPackageForAllUsersAsync"),
    };
    // The record of calls is deleted for each case, since it would otherwise still hold the calls
    // of the case before, and a run that made no call at all could pass on them.
    for (const auto& test : kCases)
    {
        ::DeleteFileW(log_.c_str());
        SetVariable(L"LV_DEPLOYMENT_FAIL", test.failing);
        SetVariable(L"LV_DEPLOYMENT_ERROR_CODE", L"800B0109");
        SetVariable(L"LV_DEPLOYMENT_ERROR_TEXT", L"The root certificate of the signature is not trusted.");
        const SeparateRun run = Run(test.arguments);
        EXPECT_EQ(1u, run.exitCode) << ToUtf8(test.failing);
        // The text stops after the status because the error code follows in the same line;
        // KeepsWhatItSaidInTheLogItIsGiven compares that line in full.
        EXPECT_NE(std::wstring::npos, run.errors.find(std::wstring(test.failing) + L" failed (status Error"))
            << ToUtf8(run.errors);
        EXPECT_TRUE(HasLineStarting(run.errors, L"  ExtendedErrorCode: 0x800B0109")) << ToUtf8(run.errors);
        EXPECT_TRUE(HasLine(run.errors, L"  ErrorText: The root certificate of the signature is not trusted."))
            << ToUtf8(run.errors);
        // These words are not in the error text set above, so they have to come from lvpackage
        // itself, as its advice for a signature that is not trusted.
        EXPECT_NE(std::wstring::npos, run.errors.find(L"Trusted People")) << ToUtf8(run.errors);
        // Nothing is provisioned after a failed staging.
        const std::vector<std::wstring> calls = Calls();
        ASSERT_FALSE(calls.empty());
        // The part before the first bar is the operation's name. For StagePackageByUriAsync this
        // shows that ProvisionPackageForAllUsersAsync did not follow it.
        EXPECT_EQ(std::wstring(test.failing), calls.back().substr(0, calls.back().find(L'|')));
    }
}

TEST_F(PackageCommand, KeepsWhatItSaidInTheLogItIsGiven)
{
    const std::wstring log = folder_ / L"lvpackage.log";
    // Fails staging only, so the unregister run below succeeds although the variables are still
    // set. One failed and one successful run then share a log, and the second has to append to it.
    SetVariable(L"LV_DEPLOYMENT_FAIL", L"StagePackageByUriAsync");
    SetVariable(L"LV_DEPLOYMENT_ERROR_CODE", L"80073CF3");
    SetVariable(L"LV_DEPLOYMENT_ERROR_TEXT", L"Package failed updates, dependency or conflict validation.");
    EXPECT_EQ(1u, Run({L"register", L"--all-users", L"--log", log}).exitCode);
    EXPECT_EQ(0u, Run({L"unregister", L"--all-users", L"--log", log}).exitCode);
    // Each record starts with the time: "2026-12-31 13:05:00 UTC ".
    std::vector<std::wstring> records;
    for (const std::wstring& line : Lines(FromUtf8(ReadFileBytes(log))))
    {
        // The date and time take 19 characters and " UTC " takes 5, so the text starts at 24. The
        // length is tested first because compare throws when its start lies beyond the end of a
        // short line. Lines without a time, such as the ErrorText line, are details of the record
        // above them and are left out here.
        if (line.size() > 24 && line.compare(19, 5, L" UTC ") == 0)
            records.push_back(line.substr(24));
    }
    // Each run records its command line first and then its outcome. Nothing is set as registered,
    // so the second run ends the provisioning and then finds no package to remove.
    const std::vector<std::wstring> expected = {
        L"lvpackage register --all-users --log " + log,
        L"lvpackage: StagePackageByUriAsync failed (status Error, error code 0x80073CF3)",
        L"lvpackage unregister --all-users --log " + log,
        L"lvpackage unregister: " + std::wstring(kTestFamilyName) + L" no longer provisioned for new sign-ins",
        L"lvpackage unregister: " + std::wstring(kTestFamilyName) +
            L" is not registered for all users: nothing "
            L"to remove",
    };
    EXPECT_EQ(expected, records);
    // The detail line carries no time and was left out of the records, so it is looked for in the
    // whole file.
    EXPECT_TRUE(HasLine(FromUtf8(ReadFileBytes(log)),
                        L"  ErrorText: Package failed updates, dependency or conflict validation."));
}

TEST_F(PackageCommand, GivesUpOnAnOperationThatNeverEnds)
{
    SetVariable(L"LV_DEPLOYMENT_HANG", L"AddPackageByUriAsync");
    // Shortens lvpackage's wait to 300 ms, which the message below has to repeat, so that the test
    // does not sit through the usual wait.
    SetVariable(L"LV_PACKAGE_WAIT_MS", L"300");
    const SeparateRun run = Run({L"register"});
    EXPECT_EQ(1u, run.exitCode);
    // Status Started and a zero code are what an operation that has not ended reports, so the
    // message does not pass the timeout off as an error from Windows.
    EXPECT_NE(std::wstring::npos, run.errors.find(L"AddPackageByUriAsync did not finish within 300 ms (status Started, "
                                                  L"error code 0x00000000); lvpackage cancelled it"))
        << ToUtf8(run.errors);
    const std::vector<std::wstring> calls = Calls();
    ASSERT_FALSE(calls.empty());
    // The operation has to be cancelled as the last call; otherwise it could still go on after
    // lvpackage has reported failure.
    EXPECT_EQ(L"Cancel|AddPackageByUriAsync", calls.back());
}

TEST_F(PackageCommand, DoesNothingBelowWindows11)
{
    // 19045 is below 22000, the first build of Windows 11. The exit code stays 0, so that the
    // absence of anything to do does not look like a failure to the caller.
    EXPECT_TRUE(SetWindowsBuild(19045));
    for (const wchar_t* action : {L"register", L"unregister"})
    {
        const SeparateRun run = Run({action, L"--all-users"});
        EXPECT_EQ(0u, run.exitCode) << ToUtf8(action) << ToUtf8(run.errors);
        EXPECT_TRUE(HasLine(run.output, L"lvpackage " + std::wstring(action) +
                                            L": nothing to do on Windows build 19045: only Windows 11 (build 22000 "
                                            L"and later) takes its first context menu's entries from packages"))
            << ToUtf8(run.output);
    }
    // Checked once after both actions, as the record would hold the calls of either.
    EXPECT_TRUE(Calls().empty());
}

// The DLL that the Runtime's functions are taken from, and the code of looking them up.
struct RuntimeCase : CaseBuilder<RuntimeCase>
{
    const wchar_t* library = L"";
    const wchar_t* code = L"";

    RuntimeCase& Fails(const wchar_t* result) { return Set(&RuntimeCase::code, result); }
};

RuntimeCase RuntimeIn(const wchar_t* library)
{
    return RuntimeCase{}.Set(&RuntimeCase::library, library);
}

// The Runtime's functions taken from a DLL that is not there, and from one of System32
// that lacks them, as Windows 7 has no Windows Runtime.
TEST_F(PackageCommand, SaysWhenThereIsNoWindowsRuntime)
{
    // Both codes are Win32 errors wrapped as an HRESULT: 0x7E is 126, module not found, for the
    // DLL that does not exist, and 0x7F is 127, procedure not found, for kernel32.dll, which loads
    // but lacks the functions.
    const RuntimeCase kCases[] = {
        RuntimeIn(L"LorvaneNoRuntime.dll").Fails(L"0x8007007E"),
        RuntimeIn(L"kernel32.dll").Fails(L"0x8007007F"),
    };
    for (const auto& test : kCases)
    {
        SetVariable(L"LV_RUNTIME_LIBRARY", test.library);
        for (const wchar_t* action : {L"register", L"unregister"})
        {
            const SeparateRun run = Run({action});
            // 3 is kept apart from 1, a failed or refused operation, and from 2, a command line
            // that cannot be run, so that a caller can tell this case by the code alone.
            EXPECT_EQ(3u, run.exitCode) << ToUtf8(test.library) << " " << ToUtf8(action);
            EXPECT_TRUE(HasLineStarting(run.errors, L"lvpackage: this Windows has no Windows Runtime (" +
                                                        std::wstring(test.code)))
                << ToUtf8(test.library) << " " << ToUtf8(action) << "\n"
                << ToUtf8(run.errors);
        }
    }
    EXPECT_TRUE(Calls().empty());
}

// A bcrypt.dll put beside the shipped lvpackage, as whoever may write to an installation
// folder can. Wine takes a DLL found there before its own only when told to prefer
// native ones, as Windows knows no other kind. (Not so version.dll: Wine's own gdi32
// imports it, and Wine takes it from the program's folder, where Windows takes a
// KnownDLL's imports from System32.)
TEST_F(PackageCommand, LoadsNoBcryptPutBesideIt)
{
    // Replaces the build with the seams that the fixture installed, so that the loading of DLLs is
    // tested on the program as shipped.
    CopyFileTo(ProgramDirectory() + L"lvpackage.exe", program_);
    // PlantedDll is copied into the program's own folder under the name bcrypt.dll. Whichever
    // process loads it appends a line to the file that LV_PLANTED_LOG names.
    CopyFileTo(ProgramDirectory() + L"PlantedDll.dll", program_.substr(0, program_.rfind(L'\\')) + L"\\bcrypt.dll");
    const std::wstring loaded = folder_ / L"planted.log";
    // lvpackage inherits the variable from this process, so it has to be set before the run and
    // stay set until the run has ended.
    const EnvironmentOverride planted(L"LV_PLANTED_LOG", loaded.c_str());
    const std::wstring appDefaults = L"Software\\Wine\\AppDefaults\\lvpackage.exe";
    // The setting is made for lvpackage.exe alone, so other programs under Wine keep their DLLs.
    // It would outlast the test, so the key is deleted right after the run and before any check.
    SetRegistryText(HKEY_CURRENT_USER, appDefaults + L"\\DllOverrides", L"bcrypt", L"native,builtin", 0);

    // The family name is bcrypt's hash of the publisher.
    const SeparateRun run = Run({L"register"});
    ::RegDeleteTreeW(HKEY_CURRENT_USER, appDefaults.c_str());
    // Only the start of the line is compared. The family name in it shows that the hash was made,
    // and so that a working bcrypt was loaded; without this the empty log below would prove
    // little.
    EXPECT_TRUE(HasLineStarting(run.output, L"lvpackage register: " + std::wstring(kTestFamilyName) + L" version "))
        << ToUtf8(run.output);
    // Empty as long as the planted DLL was not loaded, for it writes its line as soon as it is
    // attached.
    EXPECT_EQ("", ReadFileBytes(loaded));
}

TEST_F(PackageCommand, RefusesCommandLinesItCannotRun)
{
    // In turn: no action, two unknown ones, an option that unregister does not take, and an option
    // without its value. The first list spells out its type because the braced lists after it have
    // none of their own to deduce.
    for (const std::vector<std::wstring>& arguments : {std::vector<std::wstring>{},
                                                       {L"install"},
                                                       {L"status"},
                                                       {L"unregister", L"--external", L"C:\\"},
                                                       {L"register", L"--package"}})
    {
        const SeparateRun run = Run(arguments);
        EXPECT_EQ(2u, run.exitCode) << ToUtf8(ArgumentLine(arguments));
        EXPECT_TRUE(HasLineStarting(run.errors, L"usage: lvpackage register")) << ToUtf8(run.errors);
    }
    // A command line that is refused must not have started anything, so the record is still empty
    // after all the runs.
    EXPECT_TRUE(Calls().empty());
}

// A security descriptor (SDDL), how far a change is looked for in it, and the account
// that may make it; by default the object itself, and none.
struct AccessCase : CaseBuilder<AccessCase>
{
    const char* name = "";
    const wchar_t* descriptor = L"";
    Reach reach = Reach::Object;
    // The empty verdict means that no untrusted account was found, so a case without Says expects
    // the object to be accepted.
    const wchar_t* verdict = L"";

    AccessCase& Reaching(Reach extent) { return Set(&AccessCase::reach, extent); }
    AccessCase& Says(const wchar_t* text) { return Set(&AccessCase::verdict, text); }
};

AccessCase Descriptor(const char* name, const wchar_t* descriptor)
{
    return AccessCase{}.Set(&AccessCase::name, name).Set(&AccessCase::descriptor, descriptor);
}

// An entry counts only if it applies to the object itself: one marked IO is for what is made
// inside, so FW for Users is accepted there. Note that WD means two things in these strings: in
// the last field of an entry it is Everyone, but in the field of rights it is the right to change
// the access list.
TEST(UntrustedAccess, NamesTheFirstAccountThatMayChangeTheObjectOrReplaceWhatItHolds)
{
    // The account the program is taken to run as. It may own the object and have full access,
    // while the account ending in 1002 is a stranger whose ownership alone is enough for a
    // verdict.
    constexpr wchar_t kRunning[] = L"S-1-5-21-1-2-3-1001";
    // The ProgramData list appears twice to show what Reach does. 0x116 lets Users add files and
    // folders, which changes the folder itself but cannot replace an entry already in it, so it is
    // refused as the object and accepted above. Deleting entries (0x40) or changing the access
    // list does count above. A descriptor without any access list grants everyone everything,
    // which is why it is refused and not taken as empty.
    const AccessCase kCases[] = {
        Descriptor("Program Files",
                   L"O:S-1-5-80-956008885-3418522649-1831038044-1850970231-2045978651D:PAI"
                   L"(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1850970231-2045978651)(A;OICIIO;GA;;;CO)"
                   L"(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"),
        Descriptor("a folder of C:\\ that inherits Authenticated Users: modify",
                   L"O:BAD:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;0x1301bf;;;AU)(A;OICIID;0x1200a9;;;BU)")
            .Says(L"Authenticated Users (S-1-5-11) may change it"),
        Descriptor("Users: write", L"O:SYD:(A;;FA;;;SY)(A;;FW;;;BU)").Says(L"Users (S-1-5-32-545) may change it"),
        Descriptor("Everyone: generic write", L"O:SYD:(A;;GW;;;WD)").Says(L"Everyone (S-1-1-0) may change it"),
        Descriptor("Users: write, for what is made inside alone", L"O:SYD:(A;;FA;;;SY)(A;OICIIO;FW;;;BU)"),
        Descriptor("Users: write attributes", L"O:SYD:(A;;FA;;;SY)(A;;0x1200a9;;;BU)(A;;0x100;;;BU)"),
        Descriptor("Users denied all", L"O:SYD:(D;;FA;;;BU)(A;;FA;;;SY)"),
        Descriptor("ProgramData, above: Users may create files and folders", L"O:SYD:(A;OICI;FA;;;SY)(A;CI;0x116;;;BU)")
            .Reaching(Reach::Above),
        Descriptor("ProgramData, as the object", L"O:SYD:(A;OICI;FA;;;SY)(A;CI;0x116;;;BU)")
            .Says(L"Users (S-1-5-32-545) may change it"),
        Descriptor("above: Users may delete entries", L"O:SYD:(A;;FA;;;SY)(A;;0x40;;;BU)")
            .Reaching(Reach::Above)
            .Says(L"Users (S-1-5-32-545) may take away or replace what it holds"),
        Descriptor("above: Users may change the access list", L"O:SYD:(A;;FA;;;SY)(A;;WD;;;BU)")
            .Reaching(Reach::Above)
            .Says(L"Users (S-1-5-32-545) may take away or replace what it holds"),
        Descriptor("owned by another user", L"O:S-1-5-21-1-2-3-1002D:(A;;FA;;;SY)")
            .Reaching(Reach::Above)
            .Says(L"it is owned by S-1-5-21-1-2-3-1002, who may change who else may change it"),
        Descriptor("owned by and open to the account the program runs as",
                   L"O:S-1-5-21-1-2-3-1001D:(A;;FA;;;S-1-5-21-1-2-3-1001)(A;;FA;;;SY)"),
        Descriptor("no access list", L"O:SY")
            .Reaching(Reach::Above)
            .Says(L"it has no access list, so everyone may change it"),
    };
    PSID running = nullptr;
    ASSERT_TRUE(::ConvertStringSidToSidW(kRunning, &running));
    // The conversion allocates the SID with LocalAlloc, and LocalMemory frees it. It has to
    // outlive the loop, since each case passes the bare pointer.
    const LocalMemory ownedRunning(running);
    for (const auto& test : kCases)
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(test.descriptor, SDDL_REVISION_1,
                                                                           &descriptor, nullptr))
            << test.name;
        // Takes over the descriptor that the conversion allocated, so that it is freed at the end
        // of each case, also when the check below fails.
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
        // The flag lets an account without the privilege make links where developer mode is on. A
        // failed ASSERT_TRUE only leaves this helper; the test that called it goes on.
        ASSERT_TRUE(::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE));
        return;
    }
    using UnixName = char*(CDECL*)(LPCWSTR);
    using Spawn = LONG(CDECL*)(char* const*, int);
    // Looked up at run time, because only Wine's DLLs have these two functions and a program
    // linked against them would not start on Windows.
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const auto spawn = reinterpret_cast<Spawn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
    ASSERT_TRUE(unixName && spawn);
    // Both strings come from the process heap, so they are freed with HeapFree at the end and not
    // with free or delete.
    char* from = unixName(link.c_str());
    char* to = unixName(target.c_str());
    ASSERT_TRUE(from && to);
    char program[] = "/bin/ln";
    char symbolic[] = "-s";
    // ln takes the target first and the link's name second, the reverse of this function's
    // parameters. The list ends with a null pointer, as argument lists of this kind do.
    char* const argv[] = {program, symbolic, to, from, nullptr};
    EXPECT_EQ(0, spawn(argv, 1)) << ToUtf8(link);
    ::HeapFree(::GetProcessHeap(), 0, from);
    ::HeapFree(::GetProcessHeap(), 0, to);
}

// While it lives, Everyone may change the file or folder too.
class EveryoneMayChange
{
public:
    // Reads the present access list, builds a second one from it with an entry for Everyone added,
    // and sets that on the path. The first list is kept for the destructor to put back.
    explicit EveryoneMayChange(std::wstring path) : path_(std::move(path))
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        EXPECT_EQ(DWORD{ERROR_SUCCESS}, ::GetNamedSecurityInfoW(path_.c_str(), SE_FILE_OBJECT,
                                                                DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                                                &original_, nullptr, &descriptor));
        // original_ points into this descriptor and has no memory of its own, so the descriptor
        // has to be held until the destructor has restored the list.
        descriptor_.Reset(descriptor);
        EXPLICIT_ACCESSW everyone = {};
        // DELETE is needed besides writing: for a folder above, the right to add files does not
        // count, as the ProgramData case shows, so writing alone would bring no verdict there. No
        // inheritance is set, so what lies inside the folder is not opened with it.
        everyone.grfAccessPermissions = FILE_GENERIC_WRITE | DELETE;
        everyone.grfAccessMode = GRANT_ACCESS;
        everyone.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        everyone.Trustee.ptstrName = const_cast<wchar_t*>(L"Everyone");
        PACL changed = nullptr;
        // Makes a new list and leaves original_ as it was. The new one is allocated with
        // LocalAlloc, so changed_ frees it.
        EXPECT_EQ(DWORD{ERROR_SUCCESS}, ::SetEntriesInAclW(1, &everyone, original_, &changed));
        changed_.Reset(changed);
        EXPECT_EQ(DWORD{ERROR_SUCCESS}, Set(changed));
    }
    // Runs before the members are destroyed, so original_ still points to valid memory.
    ~EveryoneMayChange() { Set(original_); }
    // A copy would restore the list a second time, perhaps while the first object still needs the
    // path open, so copying is ruled out.
    EveryoneMayChange(const EveryoneMayChange&) = delete;
    EveryoneMayChange& operator=(const EveryoneMayChange&) = delete;

private:
    DWORD Set(PACL list)
    {
        // Only the access list is named in the flags, so the owner and group passed as null are
        // left as they are.
        return ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path_.c_str()), SE_FILE_OBJECT,
                                       DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
    }

    std::wstring path_;
    PACL original_ = nullptr;
    LocalMemory descriptor_;
    LocalMemory changed_;
};

// What is planted at the log's name, and whether the log is written after the bytes
// that were there or refused, and why.
struct PlantPaths
{
    // References to the test's own strings, valid for the length of the call to plant.
    const std::wstring& log;
    const std::wstring& target;  // a file of other content
    const std::wstring& missing; // where nothing is
};

struct PlantCase : CaseBuilder<PlantCase>
{
    using Plant = void (*)(const PlantPaths& at);

    const char* name = "";
    Plant plant = nullptr;
    // Each case sets either this or refusal. The test tells the two kinds apart by refusal being
    // null, and reads this field only then.
    const char* before = nullptr; // the log's bytes before the run, where it is written
    const wchar_t* refusal = nullptr;

    PlantCase& WritesAfter(const char* bytes) { return Set(&PlantCase::before, bytes); }
    PlantCase& Refuses(const wchar_t* reason) { return Set(&PlantCase::refusal, reason); }
};

PlantCase Planting(const char* name, PlantCase::Plant plant)
{
    return PlantCase{}.Set(&PlantCase::name, name).Set(&PlantCase::plant, plant);
}

TEST_F(PackageCommand, WritesItsLogIntoAPlainFileOfThatNameAloneNeverThroughALink)
{
    const std::wstring target = folder_ / L"elsewhere\\secret.txt";
    const std::wstring missing = folder_ / L"elsewhere\\made.txt";
    WriteFileBytes(target, "secret\n");
    // Windows opens the link itself; Wine follows it, to another file or to none.
    const bool followed = RunningUnderWine();
    const wchar_t* const kLink = L"it is a link (a reparse point)";
    // The lambdas capture nothing, as they have to convert to the plain function pointer Plant;
    // that is why the paths reach them through PlantPaths. A hard link cannot be told from the
    // file by its attributes, so it is recognized by the count of names, which is 2 here: the
    // target's own and the planted one.
    const PlantCase kCases[] = {
        Planting("nothing there", [](const PlantPaths&) {}).WritesAfter(""),
        Planting("a plain file", [](const PlantPaths& at) { WriteFileBytes(at.log, "earlier\n"); })
            .WritesAfter("earlier\n"),
        Planting("a link to another file", [](const PlantPaths& at) { MakeSymbolicLink(at.log, at.target); })
            .Refuses(followed ? L"it is a link to another file" : kLink),
        Planting("a link that leads nowhere", [](const PlantPaths& at) { MakeSymbolicLink(at.log, at.missing); })
            .Refuses(followed ? L"it cannot be opened" : kLink),
        Planting(
            "a second name of another file",
            [](const PlantPaths& at) { ASSERT_TRUE(::CreateHardLinkW(at.log.c_str(), at.target.c_str(), nullptr)); })
            .Refuses(L"it has 2 names (hard links)"),
        Planting("a folder", [](const PlantPaths& at) { CreateFolders(at.log); }).Refuses(L"it cannot be opened"),
    };
    int number = 0;
    for (const auto& test : kCases)
    {
        // Each case gets a folder of its own, "case 1", "case 2" and so on, so that a link or file
        // planted for one is not there for the next.
        const std::wstring log = folder_.AddFolder(L"case " + std::to_wstring(++number)) + L"\\Lorvane-package.log";
        test.plant({log, target, missing});
        const SeparateRun run = Run({L"unregister", L"--log", log});
        // A log that cannot be written does not fail the run; it is only reported, and the
        // operation still ends with 0.
        EXPECT_EQ(0u, run.exitCode) << test.name << "\n" << ToUtf8(run.errors);
        // Checked in every case: the target keeps its exact bytes, and the link that leads nowhere
        // has not brought its target into being.
        EXPECT_EQ("secret\n", ReadFileBytes(target)) << test.name;
        EXPECT_FALSE(PathExists(missing)) << test.name;
        if (test.refusal)
        {
            EXPECT_TRUE(HasLineStarting(run.errors, L"lvpackage: nothing is written to the log " + log + L": " +
                                                        test.refusal))
                << test.name << "\n" << ToUtf8(run.errors);
            continue;
        }
        const std::string written = ReadFileBytes(log);
        // Compares as many bytes as were there before, 8 for "earlier\n", so a log that was
        // emptied or written over from the start would fail. With nothing there before, this
        // compares two empty strings, and the next check does the work.
        EXPECT_EQ(test.before, written.substr(0, std::string(test.before).size())) << test.name;
        EXPECT_NE(std::string::npos, written.find(" UTC lvpackage unregister --log ")) << test.name << written;
        EXPECT_TRUE(run.errors.empty()) << test.name << "\n" << ToUtf8(run.errors);
    }

    // Nor into a folder where others may plant such a link.
    const std::wstring open = folder_.AddFolder(L"open to everyone");
    // Lives to the end of the test, so the folder is still open to Everyone during the run and is
    // restored before the fixture goes.
    const EveryoneMayChange everyone(open);
    const SeparateRun run = Run({L"unregister", L"--log", open + L"\\Lorvane-package.log"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    EXPECT_TRUE(HasLine(run.errors, L"lvpackage: nothing is written to the log " + open +
                                        L"\\Lorvane-package.log: " + open + L": Everyone (S-1-1-0) may change it"))
        << ToUtf8(run.errors);
    // The refusal has to come before the file is created, so not even an empty log may be left in
    // the folder.
    EXPECT_TRUE(FolderContents(open).empty());
}

// The file or folder that Everyone may change, the arguments lvpackage runs with, and
// the reason it gives for doing nothing.
struct OpenCase : CaseBuilder<OpenCase>
{
    std::wstring open;
    std::vector<std::wstring> arguments;
    std::wstring reason;

    OpenCase& Running(std::vector<std::wstring> words) { return Set(&OpenCase::arguments, std::move(words)); }
    OpenCase& Refused(std::wstring text) { return Set(&OpenCase::reason, std::move(text)); }
};

OpenCase OpenToEveryone(std::wstring path)
{
    return OpenCase{}.Set(&OpenCase::open, std::move(path));
}

TEST_F(PackageCommand, DoesNothingForAllUsersWhereOthersMayChangeWhatTheSystemRunsOrReads)
{
    // The folder that holds the running program, where a DLL of another user would be loaded with
    // it.
    const std::wstring programFolder = program_.substr(0, program_.find_last_of(L'\\'));
    const std::wstring package = installation_ + L"\\" + kPackageFile;
    const std::wstring log = folder_ / L"lvpackage.log";
    // The same entry for Everyone gives different verdicts. The program's folder is judged as the
    // object, since a file added beside the program matters; the installation folder is judged as
    // one above the package and the DLL, where only taking away or replacing counts. The last case
    // shows that unregister reads the package too and so has to check it.
    const OpenCase kCases[] = {
        OpenToEveryone(programFolder)
            .Running({L"register", L"--all-users"})
            .Refused(programFolder + L": Everyone (S-1-1-0) may change it"),
        OpenToEveryone(package)
            .Running({L"register", L"--all-users"})
            .Refused(package + L": Everyone (S-1-1-0) may change it"),
        OpenToEveryone(installation_)
            .Running({L"register", L"--all-users"})
            .Refused(installation_ + L": Everyone (S-1-1-0) may take away or replace what it holds"),
        OpenToEveryone(installation_ + L"\\x64\\LVShellExt.dll")
            .Running({L"register", L"--all-users"})
            .Refused(installation_ + L"\\x64\\LVShellExt.dll: Everyone (S-1-1-0) may change it"),
        OpenToEveryone(package)
            .Running({L"unregister", L"--all-users"})
            .Refused(package + L": Everyone (S-1-1-0) may change it"),
    };
    // Gives unregister a package that it could remove, so that an empty record of calls comes from
    // the refusal and not from there being nothing to do.
    SetVariable(L"LV_DEPLOYMENT_REGISTERED", installation_);
    for (const auto& test : kCases)
    {
        ::DeleteFileW(log_.c_str());
        ::DeleteFileW(log.c_str());
        // Restored at the end of each round, so that only one path is open at a time and the
        // reason given is that of the case.
        const EveryoneMayChange everyone(test.open);
        std::vector<std::wstring> arguments = test.arguments;
        // The log lies in the test's own folder and not in what was opened, so it can still be
        // written and has to hold the refusal as well.
        arguments.insert(arguments.end(), {L"--log", log});
        const SeparateRun run = Run(arguments);
        EXPECT_EQ(1u, run.exitCode) << ToUtf8(test.reason);
        // No call at all is expected, as a refusal after the first one would leave the package
        // half registered or half removed.
        EXPECT_TRUE(Calls().empty()) << ToUtf8(test.reason);
        const std::wstring said = L"lvpackage: nothing is done for all users: " + test.reason;
        EXPECT_TRUE(HasLine(run.errors, said)) << ToUtf8(run.errors);
        EXPECT_NE(std::wstring::npos, FromUtf8(ReadFileBytes(log)).find(said)) << ToUtf8(test.reason);
    }

    // For the user alone, nothing runs as anyone else.
    const EveryoneMayChange everyone(programFolder);
    const SeparateRun run = Run({L"register"});
    EXPECT_EQ(0u, run.exitCode) << ToUtf8(run.errors);
    // The last round above deleted the record and made no calls, so the list holds just the one
    // call of this run.
    EXPECT_EQ(std::vector<std::wstring>{L"AddPackageByUriAsync|" + PackageUri() + L"|" + InstallationUri()}, Calls());
}
}
