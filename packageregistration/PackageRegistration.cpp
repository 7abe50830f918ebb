#include "commands/PackageCommand.h"

#include <windows.h>

#include "installation/InstalledPackage.h"
#include "installation/PackageStatus.h"
#include "packageregistration/LogFile.h"
#include "packageregistration/PackageDeployment.h"
#include "packageregistration/PackageLocations.h"
#include "packageregistration/PackageManifest.h"
#include "packageregistration/WinRtOwners.h"
#include "packageregistration/WindowsVersion.h"
#include "packageregistration/WriteAccess.h"
#include "session/CommandLine.h"
#include "session/Console.h"
#include "session/ExistingFile.h"
#include "session/ResultText.h"
#include "shellhost/ServerDll.h"
#include "win/FullPath.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
constexpr wchar_t kCommand[] = L"package";
constexpr wchar_t kFailureAdvice[] =
    L"The classic Lorvane entry under \"Show more options\" still works. A package whose signature Windows does "
    L"not trust needs its signing certificate in the machines' Trusted People or Root store (see Install.md); "
    L"for anything else, ErrorText above says what Windows refused, and the AppXDeployment-Server event log says "
    L"more.\n";

enum class Action
{
    Register,
    Unregister,
    Status,
};

struct PackageRequest
{
    Action action = Action::Status;
    bool allUsers = false;
    PackageLocations locations;
    std::wstring log;   // --log: where an installer keeps what lvmenu said
    FileHandle logFile; // that log, opened for appending, unless it was refused
};

// Appends the text to the request's log, with the time, as an installer's custom
// action has no console to show it on.
void AppendToLog(const PackageRequest& request, const std::wstring& text)
{
    if (!request.logFile)
        return;
    SYSTEMTIME now = {};
    ::GetSystemTime(&now);
    wchar_t stamp[32];
    ::wsprintfW(stamp, L"%04u-%02u-%02u %02u:%02u:%02u UTC ", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                now.wSecond);
    const std::string bytes = ToUtf8(stamp + text);
    DWORD written = 0;
    ::WriteFile(request.logFile.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Say(const PackageRequest& request, const std::wstring& text)
{
    WriteOut(text);
    AppendToLog(request, text);
}

int Problem(const PackageRequest& request, const std::wstring& text)
{
    WriteError(L"lvmenu package: " + text);
    AppendToLog(request, L"lvmenu package: " + text);
    return 1;
}

int Usage(const std::wstring& problem)
{
    return UsageError(kCommand, problem);
}

// False, with the usage already printed, for a command line that cannot be run.
bool ParseRequest(const std::vector<std::wstring>& arguments, PackageRequest& request)
{
    if (arguments.empty())
    {
        Usage(L"register, unregister or status is missing");
        return false;
    }
    const std::wstring& action = arguments.front();
    if (action == L"register")
        request.action = Action::Register;
    else if (action == L"unregister")
        request.action = Action::Unregister;
    else if (action == L"status")
        request.action = Action::Status;
    else
    {
        Usage(L"unknown action " + action);
        return false;
    }

    request.locations = DefaultPackageLocations();
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        const std::wstring& argument = arguments[i];
        if (argument == L"--all-users" && request.action != Action::Status)
        {
            request.allUsers = true;
            continue;
        }
        if (argument != L"--package" && argument != L"--log" &&
            (argument != L"--external" || request.action != Action::Register))
        {
            Usage((IsOptionWord(argument) ? L"unknown option " : L"unexpected argument ") + argument + L" for " +
                  action);
            return false;
        }
        if (i + 1 == arguments.size())
        {
            Usage(argument + L" needs a value");
            return false;
        }
        std::wstring& value = argument == L"--package" ? request.locations.package
                              : argument == L"--log"   ? request.log
                                                       : request.locations.externalFolder;
        value = FullPath(arguments[++i]);
    }
    return true;
}

std::wstring ForWhom(bool allUsers)
{
    return allUsers ? L"all users" : L"this user";
}

bool ReadIdentity(const PackageRequest& request, PackageManifest& manifest)
{
    const PackageLocations& locations = request.locations;
    std::wstring problem;
    if (ReadPackageManifest(locations.package, manifest, problem))
        return true;
    Problem(request,
            L"the package " + locations.package + L" " + problem + L"\n  name the package with --package FILE\n");
    return false;
}

bool OpenDeployment(const PackageRequest& request, PackageDeployment& deployment)
{
    const HRESULT opened = deployment.Open();
    if (SUCCEEDED(opened))
        return true;
    Problem(request, L"this Windows has no package manager that registers packages with an external location (" +
                         ResultText(opened) + L")\n");
    return false;
}

// Whether no untrusted account can change the files that the system would run or read
// for all users: lvmenu's own folder, where Windows looks for the DLLs a program loads,
// the package, checked before it is read, and the DLL its manifest names. False, with
// the reason in the log, when one can.
bool NoneCanBeReplaced(const PackageRequest& request, const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
    {
        const std::wstring reason = OthersCanChange(path);
        if (reason.empty())
            continue;
        Problem(request, L"nothing is done for all users: " + reason +
                             L"\n  an account that may change what lvmenu runs or reads would have the system run or "
                             L"read its own files; install into a folder that only administrators may change, such as "
                             L"Program Files\n");
        return false;
    }
    return true;
}

int Failed(const PackageRequest& request, const DeploymentOutcome& outcome)
{
    return Problem(request, OutcomeText(outcome) + kFailureAdvice);
}

int Register(const PackageRequest& request)
{
    if (request.allUsers && !NoneCanBeReplaced(request, {ProgramDirectory(), request.locations.package}))
        return 1;
    PackageManifest manifest;
    if (!ReadIdentity(request, manifest))
        return 1;
    const std::wstring dll = DllInFolder(request.locations.externalFolder, manifest);
    if (!IsExistingFile(dll))
        return Problem(request, L"the external location " + request.locations.externalFolder + L" holds no " +
                                    manifest.dllPath +
                                    L", which the package's manifest names\n  name the installation folder "
                                    L"with --external FOLDER\n");
    if (request.allUsers && !NoneCanBeReplaced(request, {dll}))
        return 1;
    const std::wstring& familyName = manifest.familyName;
    PackageDeployment deployment;
    if (!OpenDeployment(request, deployment))
        return 1;

    if (request.allUsers)
    {
        // Staged once for the machine, then provisioned: a deferred installer action runs
        // as SYSTEM, for whom adding the package would register it alone.
        const DeploymentOutcome staged = deployment.Stage(request.locations.package, request.locations.externalFolder);
        if (!staged.Succeeded())
            return Failed(request, staged);
        const DeploymentOutcome provisioned = deployment.ProvisionForAllUsers(familyName);
        if (!provisioned.Succeeded())
            return Failed(request, provisioned);
    }
    else
    {
        const DeploymentOutcome added =
            deployment.AddForUser(request.locations.package, request.locations.externalFolder);
        if (!added.Succeeded())
            return Failed(request, added);
    }
    Say(request, L"lvmenu package register: " + familyName + L" version " + manifest.version + L" registered for " +
                     ForWhom(request.allUsers) + L", with its external location " + request.locations.externalFolder +
                     (request.allUsers ? L"; each user gets it at the next sign-in" : L"") + L"\n");
    return 0;
}

// Removes each package of the list; one that is gone meanwhile is no failure.
int RemoveAll(const PackageRequest& request, PackageDeployment& deployment,
              const std::vector<DeployedPackage>& packages)
{
    for (const DeployedPackage& package : packages)
    {
        const DeploymentOutcome removed = deployment.Remove(package.fullName, request.allUsers);
        if (!removed.Succeeded() && !MeansNoSuchPackage(removed))
            return Failed(request, removed);
        Say(request, L"lvmenu package unregister: " + package.fullName +
                         (removed.Succeeded() ? L" removed for " + ForWhom(request.allUsers)
                                              : L" was gone already: the package manager found no such package to "
                                                L"remove for " + ForWhom(request.allUsers)) +
                         L"\n");
    }
    return 0;
}

int Unregister(const PackageRequest& request)
{
    // Read before anything else: the package's identity says what the system takes away
    // for every user.
    if (request.allUsers && !NoneCanBeReplaced(request, {ProgramDirectory(), request.locations.package}))
        return 1;
    PackageManifest manifest;
    if (!ReadIdentity(request, manifest))
        return 1;
    const std::wstring& familyName = manifest.familyName;
    PackageDeployment deployment;
    if (!OpenDeployment(request, deployment))
        return 1;

    std::vector<DeployedPackage> packages;
    if (request.allUsers)
    {
        const DeploymentOutcome deprovisioned = deployment.DeprovisionForAllUsers(familyName);
        if (!deprovisioned.Succeeded() && !MeansNoSuchPackage(deprovisioned))
            return Failed(request, deprovisioned);
        Say(request,
            L"lvmenu package unregister: " + familyName +
                (deprovisioned.Succeeded() ? L" no longer provisioned for new sign-ins\n" : L" was not provisioned\n"));
    }
    const HRESULT found = request.allUsers ? deployment.FindOnMachine(familyName, packages)
                                           : deployment.FindForCurrentUser(familyName, packages);
    if (FAILED(found))
        return Problem(request, L"the package manager could not list the packages of " + familyName + L": " +
                                    ResultText(found) + L"\n");
    if (packages.empty())
    {
        Say(request, L"lvmenu package unregister: " + familyName + L" is not registered for " +
                         ForWhom(request.allUsers) + L": nothing to remove\n");
        return 0;
    }
    return RemoveAll(request, deployment, packages);
}

int Status(const PackageRequest& request, const WindowsVersion& windows)
{
    // Which kind of installation this lvmenu belongs to is the installer's record, which
    // doctor reads; status advises the per-machine registration.
    const PackageState state = CheckPackageState(request.locations, windows, false, RepairAdvice(false));
    std::wstring text = L"lvmenu package status: " + state.summary + L"\n" + state.details;
    if (!state.fix.empty())
        text += L"  fix: " + state.fix + L"\n";
    Say(request, text);
    return StatusExitCode(state.verdict);
}
}

int RunPackageCommand(const std::vector<std::wstring>& arguments)
{
    PackageRequest request;
    if (!ParseRequest(arguments, request))
        return kUsageProblem;
    if (!request.log.empty())
    {
        std::wstring refusal;
        request.logFile = OpenLogFile(request.log, refusal);
        if (!request.logFile)
            WriteError(L"lvmenu package: nothing is written to the log " + request.log + L": " + refusal + L"\n");
    }

    std::wstring commandLine = L"lvmenu package";
    for (const std::wstring& argument : arguments)
        commandLine += L" " + argument;
    AppendToLog(request, commandLine + L"\n");

    const WindowsVersion windows = ReadWindowsVersion();
    if (request.action != Action::Status && windows.build < kWindows11Build)
    {
        Say(request, L"lvmenu package " + arguments.front() + L": nothing to do on Windows build " +
                         std::to_wstring(windows.build) + L": only Windows 11 (build " +
                         std::to_wstring(kWindows11Build) +
                         L" and later) takes its first context menu's entries from packages\n");
        return 0;
    }
    // Exits as on a Windows without the package manager, which that one also lacks.
    const WindowsRuntime& runtime = WindowsRuntimeFunctions();
    if (FAILED(runtime.Result()))
    {
        Problem(request, L"this Windows has no Windows Runtime (" + ResultText(runtime.Result()) + L")\n");
        return StatusExitCode(PackageState::Verdict::NoPackageManager);
    }
    const RuntimeApartment apartment(runtime);
    if (FAILED(apartment.Result()))
        return Problem(request, L"RoInitialize failed: " + ResultText(apartment.Result()) + L"\n");
    switch (request.action)
    {
    case Action::Register:
        return Register(request);
    case Action::Unregister:
        return Unregister(request);
    case Action::Status:
        break;
    }
    return Status(request, windows);
}
