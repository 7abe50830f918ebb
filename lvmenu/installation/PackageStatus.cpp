/*
 * Works out whether the sparse package serves the current user and words the answer as a verdict,
 * a summary, report lines and a fix. CheckPackageState runs its checks from the cheapest
 * requirement to the last: Windows build, package file, package manager, registration, DLL. The
 * first check that fails returns, so each later one may rely on those before it. The family name
 * read from the package file is the key for the package manager queries, so the file has to be
 * read first. StatusExitCode then reduces the verdict to a process exit code.
 */
#include "installation/PackageStatus.h"

#include <windows.h>

#include "packageregistration/PackageRegistration.h"
#include "console/ExistingFile.h"
#include "console/ResultText.h"

namespace
{
// The registration as the installation made it: for every user, or for this one alone.
std::wstring RegisterCommand(bool perUserInstallation)
{
    return perUserInstallation ? L"lvmenu package register" : L"lvmenu package register --all-users";
}

// A suffix for a command in a fix: only the registration for all users asks for elevation.
std::wstring AsAdministrator(bool perUserInstallation)
{
    return perUserInstallation ? L"" : L" (as administrator)";
}

std::wstring BuildText(DWORD build)
{
    return L"build " + std::to_wstring(build);
}
}

int StatusExitCode(PackageState::Verdict verdict)
{
    switch (verdict)
    {
    case PackageState::Verdict::Registered:
        return 0;
    case PackageState::Verdict::OlderWindows:
    case PackageState::Verdict::NoPackageManager:
        return kNothingToRegisterWith;
    // NotRegistered, MissingDll, NoPackageFile and Failed end here, and so would a verdict added
    // later without a case of its own.
    default:
        return 1;
    }
}

// Details grow as the checks pass, so an early return keeps the lines gathered so far: none for
// OlderWindows and NoPackageFile, the package and family name for NoPackageManager. OlderWindows
// and NoPackageManager leave the fix empty, as no command would help there.
PackageState CheckPackageState(const PackageLocations& locations, const WindowsVersion& windows,
                               bool perUserInstallation, const std::wstring& repair)
{
    const std::wstring orRepair = L", or " + repair;
    PackageState state;
    if (windows.build < kWindows11Build)
    {
        state.verdict = PackageState::Verdict::OlderWindows;
        state.summary = L"this Windows is " + BuildText(windows.build) + L", older than Windows 11 (" +
                        BuildText(kWindows11Build) + L"): its first context menu needs no package";
        return state;
    }

    PackageManifest manifest;
    std::wstring problem;
    // The problem is a clause without a subject, such as "cannot be opened", which the summary
    // completes with the package's path.
    if (!ReadPackageManifest(locations.package, manifest, problem))
    {
        state.verdict = PackageState::Verdict::NoPackageFile;
        state.summary = L"the package " + locations.package + L" " + problem + L", so its identity is unknown";
        state.fix = repair + L", or name the package with --package FILE";
        return state;
    }
    state.familyName = manifest.familyName;
    state.details = L"  package: " + locations.package + L", version " + manifest.version + L"\n" + L"  family name: " +
                    state.familyName + L"\n";

    PackageDeployment deployment;
    const HRESULT opened = deployment.Open();
    if (FAILED(opened))
    {
        state.verdict = PackageState::Verdict::NoPackageManager;
        state.summary = L"this Windows has no package manager that registers packages with an external location (" +
                        ResultText(opened) + L")";
        return state;
    }

    std::vector<DeployedPackage> packages;
    HRESULT result = deployment.FindForCurrentUser(state.familyName, packages);
    bool provisioned = false;
    // Provisioning is asked about only after the listing succeeded. The S_OK of the other branch
    // is never reported, because the check below returns first.
    const HRESULT provisionedResult =
        SUCCEEDED(result) ? deployment.IsProvisioned(state.familyName, provisioned) : S_OK;
    // The verdict is not set here: it is still Failed, the value PackageState starts with.
    if (FAILED(result))
    {
        state.summary = L"the package manager could not list this user's packages: " + ResultText(result);
        state.fix = L"run lvmenu package status again; see the AppXDeployment-Server event log";
        return state;
    }
    // A failed provisioning query does not end the check; it shows as unknown, and the user's own
    // registration still decides the verdict.
    state.details += L"  for all users: " +
                     (FAILED(provisionedResult) ? L"unknown (" + ResultText(provisionedResult) + L")"
                      : provisioned             ? std::wstring(L"provisioned: every user gets it at sign-in")
                                                : std::wstring(L"not provisioned")) +
                     L"\n";
    if (packages.empty())
    {
        state.verdict = PackageState::Verdict::NotRegistered;
        state.details += L"  for this user: not registered\n";
        state.summary = L"the package " + state.familyName + L" is not registered for this user" +
                        (provisioned ? L" (it is provisioned: the user gets it at the next sign-in)" : L"");
        // Windows registers a provisioned package for each user as the user signs in.
        state.fix = provisioned
                        ? L"sign out and in again" + orRepair
                        : RegisterCommand(perUserInstallation) + AsAdministrator(perUserInstallation) + orRepair;
        return state;
    }

    // The list is not empty here, and its first package alone is judged.
    const DeployedPackage& package = packages.front();
    state.details += L"  for this user: registered, version " + package.version + L" (" + package.fullName + L")\n";
    state.details += L"  external location: " +
                     (package.externalLocation.empty() ? std::wstring(L"none") : package.externalLocation) + L"\n";
    const std::wstring dll = DllInFolder(package.externalLocation, manifest);
    // Without an external location there is no folder to look in, so the DLL counts as missing
    // whatever path was built above.
    const bool dllPresent = !package.externalLocation.empty() && IsExistingFile(dll);
    state.details += L"  " + manifest.dllPath + L": " + (dllPresent ? L"present" : L"missing") + L"\n";
    if (!dllPresent)
    {
        state.verdict = PackageState::Verdict::MissingDll;
        state.summary = L"the package " + state.familyName +
                        L" is registered for this user, but its external location " +
                        (package.externalLocation.empty() ? std::wstring(L"is not known") : package.externalLocation) +
                        L" holds no " + manifest.dllPath + L", so the first-level entry cannot load";
        // For an installation for all users this reads "lvmenu package unregister --all-users,
        // then lvmenu package register --all-users from the installation (as administrator), or"
        // and the repair.
        state.fix = (perUserInstallation ? L"lvmenu package unregister, then "
                                         : L"lvmenu package unregister --all-users, then ") +
                    RegisterCommand(perUserInstallation) + L" from the installation" +
                    AsAdministrator(perUserInstallation) + orRepair;
        return state;
    }
    state.verdict = PackageState::Verdict::Registered;
    state.summary = L"the package " + state.familyName + L" version " + package.version +
                    L" is registered for this user" + (provisioned ? L" and provisioned for all users" : L"") +
                    L", with its external location " + package.externalLocation;
    return state;
}
