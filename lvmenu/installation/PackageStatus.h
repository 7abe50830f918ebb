#pragma once

#include <string>

#include "packageregistration/PackageDeployment.h"
#include "packageregistration/PackageLocations.h"
#include "packageregistration/PackageManifest.h"
#include "packageregistration/WindowsVersion.h"

// The state of the sparse package on this machine, as `lvmenu package status` and
// doctor report it. The caller has initialised COM or the Windows Runtime.
struct PackageState
{
    enum class Verdict
    {
        Registered, // for the current user, with the DLL in its external location
        NotRegistered,
        MissingDll,    // registered, but its external location lacks the manifest's DLL
        NoPackageFile, // the package's identity could not be read
        OlderWindows,  // below Windows 11's build: no first-level entry to have
        NoPackageManager,
        Failed, // the package manager could not be asked
    };

    Verdict verdict = Verdict::Failed;
    std::wstring familyName;
    std::wstring summary; // one sentence: what holds, or what is wrong
    std::wstring details; // the lines of the full report, each indented, each ending in "\n"
    std::wstring fix;     // what to run when the verdict is not Registered
};

// The fixes name the registration that an installation of that kind makes: for this
// user alone, or for every user; and `repair`, what repairs that installation.
PackageState CheckPackageState(const PackageLocations& locations, const WindowsVersion& windows,
                               bool perUserInstallation, const std::wstring& repair);

// 0 registered and consistent, kNothingToRegisterWith (3) for no package manager or an
// older Windows, 1 otherwise.
int StatusExitCode(PackageState::Verdict verdict);
