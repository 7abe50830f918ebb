/*
 * Parses a package command line and carries it out through the package manager, telling the
 * console and the log what happened. RunPackageRequest opens the report first, then checks the
 * Windows build and the Windows Runtime, enters the apartment and only then runs the action, so
 * that the PackageDeployment of Register or Unregister lives entirely inside that apartment. For
 * all users, both judge write access to the program folder and the package before they read the
 * manifest, whose family name then selects what the package manager works on. A failure inside
 * them is reported where it is noticed and ends the run with 1.
 */
#include "PackageRegistration.h"

#include <windows.h>

#include "LogFile.h"
#include "PackageDeployment.h"
#include "PackageManifest.h"
#include "WinRtOwners.h"
#include "WriteAccess.h"
#include "console/CommandLine.h"
#include "console/Console.h"
#include "console/ExistingFile.h"
#include "console/ResultText.h"
#include "win/FullPath.h"
#include "win/Text.h"

namespace
{
// Follows the outcome's own text in Failed, which is what "ErrorText above" refers to, so the two
// must keep that order.
constexpr wchar_t kFailureAdvice[] =
    L"The classic Lorvane entry under \"Show more options\" still works. A package whose signature Windows does "
    L"not trust needs its signing certificate in the machines' Trusted People or Root store (see Install.md); "
    L"for anything else, ErrorText above says what Windows refused, and the AppXDeployment-Server event log says "
    L"more.\n";

const wchar_t* ActionWord(PackageAction action)
{
    // There is no default label: status leaves the switch and shares the final return, so every
    // path returns a word.
    switch (action)
    {
    case PackageAction::Register:
        return L"register";
    case PackageAction::Unregister:
        return L"unregister";
    case PackageAction::Status:
        break;
    }
    return L"status";
}

std::wstring ForWhom(bool allUsers)
{
    return allUsers ? L"all users" : L"this user";
}

// What a line said by the request's action starts with: "lvpackage register: ".
std::wstring Said(const PackageReport& report, PackageAction action)
{
    return report.Caller().command + std::wstring(L" ") + ActionWord(action) + L": ";
}

bool ReadIdentity(const PackageReport& report, const PackageRequest& request, PackageManifest& manifest)
{
    const PackageLocations& locations = request.locations;
    std::wstring problem;
    // The reader supplies only the predicate, as in "is not a zip archive", which the message
    // below completes with the package's path in front.
    if (ReadPackageManifest(locations.package, manifest, problem))
        return true;
    report.Problem(L"the package " + locations.package + L" " + problem +
                   L"\n  name the package with --package FILE\n");
    // The 1 that Problem returns is dropped here, so a caller that gets false must itself return
    // 1.
    return false;
}

bool OpenDeployment(const PackageReport& report, PackageDeployment& deployment)
{
    const HRESULT opened = deployment.Open();
    if (SUCCEEDED(opened))
        return true;
    report.Problem(L"this Windows has no package manager that registers packages with an external location (" +
                   ResultText(opened) + L")\n");
    return false;
}

// Whether no untrusted account can change the files that the system would run or read
// for all users: the program's own folder, where Windows looks for the DLLs a program
// loads, the package, checked before it is read, and the DLL its manifest names. False,
// with the reason in the log, when one can.
bool NoneCanBeReplaced(const PackageReport& report, const std::vector<std::wstring>& paths)
{
    const std::wstring program = report.Caller().program;
    for (const std::wstring& path : paths)
    {
        // The reason starts with the place that was found open, which may be a folder above the
        // path rather than the path itself. An empty reason means that nothing was found, and the
        // first that is not empty ends the check.
        const std::wstring reason = OthersCanChange(path, program);
        if (reason.empty())
            continue;
        report.Problem(L"nothing is done for all users: " + reason + L"\n  an account that may change what " + program +
                       L" runs or reads would have the system run or read its own files; install into a folder "
                       L"that only administrators may change, such as Program Files\n");
        return false;
    }
    return true;
}

int Failed(const PackageReport& report, const DeploymentOutcome& outcome)
{
    return report.Problem(OutcomeText(outcome, report.Caller().program) + kFailureAdvice);
}

int Register(const PackageReport& report, const PackageRequest& request)
{
    // The manifest decides which DLL is looked for and which family is registered, so the package
    // is judged before a byte of it is read. The DLL cannot be judged yet, as its name comes from
    // that manifest.
    if (request.allUsers && !NoneCanBeReplaced(report, {ProgramFolder(), request.locations.package}))
        return 1;
    PackageManifest manifest;
    if (!ReadIdentity(report, request, manifest))
        return 1;
    const std::wstring dll = DllInFolder(request.locations.externalFolder, manifest);
    // Existence comes before the access check below, which for a missing file would judge the
    // nearest existing folder instead and so give a less useful message.
    if (!IsExistingFile(dll))
        return report.Problem(L"the external location " + request.locations.externalFolder + L" holds no " +
                              manifest.dllPath +
                              L", which the package's manifest names\n  name the installation folder with --external "
                              L"FOLDER\n");
    // The DLL gets its own check because --external may place it in a folder that the first check
    // never looked at.
    if (request.allUsers && !NoneCanBeReplaced(report, {dll}))
        return 1;
    const std::wstring& familyName = manifest.familyName;
    PackageDeployment deployment;
    if (!OpenDeployment(report, deployment))
        return 1;

    if (request.allUsers)
    {
        // Staged once for the machine, then provisioned: a deferred installer action runs
        // as SYSTEM, for whom adding the package would register it alone.
        const DeploymentOutcome staged = deployment.Stage(request.locations.package, request.locations.externalFolder);
        if (!staged.Succeeded())
            return Failed(report, staged);
        // Provisioning is asked for by family name alone, so it relies on the package that the
        // staging above has just put on the machine.
        const DeploymentOutcome provisioned = deployment.ProvisionForAllUsers(familyName);
        if (!provisioned.Succeeded())
            return Failed(report, provisioned);
    }
    else
    {
        const DeploymentOutcome added =
            deployment.AddForUser(request.locations.package, request.locations.externalFolder);
        if (!added.Succeeded())
            return Failed(report, added);
    }
    // Reached only when each deployment step succeeded. For all users the text adds the next
    // sign-in, since provisioning alone does not register the package in sessions that are already
    // open.
    report.Say(Said(report, request.action) + familyName + L" version " + manifest.version + L" registered for " +
               ForWhom(request.allUsers) + L", with its external location " + request.locations.externalFolder +
               (request.allUsers ? L"; each user gets it at the next sign-in" : L"") + L"\n");
    return 0;
}

// Removes each package of the list; one that is gone meanwhile is no failure.
int RemoveAll(const PackageReport& report, const PackageRequest& request, PackageDeployment& deployment,
              const std::vector<DeployedPackage>& packages)
{
    for (const DeployedPackage& package : packages)
    {
        const DeploymentOutcome removed = deployment.Remove(package.fullName, request.allUsers);
        // The first real failure ends the loop and leaves the rest of the list untouched. A later
        // run lists what remains and continues from there, because a package that is no longer
        // provisioned is accepted as well.
        if (!removed.Succeeded() && !MeansNoSuchPackage(removed))
            return Failed(report, removed);
        report.Say(Said(report, request.action) + package.fullName +
                   (removed.Succeeded() ? L" removed for " + ForWhom(request.allUsers)
                                        : L" was gone already: the package manager found no such package to remove "
                                          L"for " + ForWhom(request.allUsers)) +
                   L"\n");
    }
    return 0;
}

int Unregister(const PackageReport& report, const PackageRequest& request)
{
    // Read before anything else: the package's identity says what the system takes away
    // for every user.
    if (request.allUsers && !NoneCanBeReplaced(report, {ProgramFolder(), request.locations.package}))
        return 1;
    PackageManifest manifest;
    if (!ReadIdentity(report, request, manifest))
        return 1;
    const std::wstring& familyName = manifest.familyName;
    PackageDeployment deployment;
    if (!OpenDeployment(report, deployment))
        return 1;

    std::vector<DeployedPackage> packages;
    if (request.allUsers)
    {
        // Deprovisioning comes before the listing: while the package is still provisioned, a user
        // who signs in could receive it again after the list was taken. Finding nothing
        // provisioned is no failure, as registrations of single users may still have to be
        // removed.
        const DeploymentOutcome deprovisioned = deployment.DeprovisionForAllUsers(familyName);
        if (!deprovisioned.Succeeded() && !MeansNoSuchPackage(deprovisioned))
            return Failed(report, deprovisioned);
        report.Say(Said(report, request.action) + familyName +
                   (deprovisioned.Succeeded() ? L" no longer provisioned for new sign-ins\n"
                                              : L" was not provisioned\n"));
    }
    // The scope of the search matches the scope of the removal: RemoveAll passes the same allUsers
    // flag on to Remove.
    const HRESULT found = request.allUsers ? deployment.FindOnMachine(familyName, packages)
                                           : deployment.FindForCurrentUser(familyName, packages);
    if (FAILED(found))
        return report.Problem(L"the package manager could not list the packages of " + familyName + L": " +
                              ResultText(found) + L"\n");
    if (packages.empty())
    {
        report.Say(Said(report, request.action) + familyName + L" is not registered for " +
                   ForWhom(request.allUsers) + L": nothing to remove\n");
        // Nothing to remove counts as success, so unregister can be repeated without making an
        // uninstallation fail.
        return 0;
    }
    return RemoveAll(report, request, deployment, packages);
}
}

bool ParsePackageRequest(const std::vector<std::wstring>& arguments, bool withStatus, PackageRequest& request,
                         std::wstring& problem)
{
    if (arguments.empty())
    {
        problem = withStatus ? L"register, unregister or status is missing" : L"register or unregister is missing";
        return false;
    }
    const std::wstring& action = arguments.front();
    // The action is settled before the options are read, because which options are accepted
    // depends on it.
    if (action == L"register")
        request.action = PackageAction::Register;
    else if (action == L"unregister")
        request.action = PackageAction::Unregister;
    else if (action == L"status" && withStatus)
        request.action = PackageAction::Status;
    else
    {
        problem = L"unknown action " + action;
        return false;
    }

    // This replaces all the locations at once, so it must come before the loop, whose options then
    // overwrite single ones.
    request.locations = DefaultPackageLocations();
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        const std::wstring& argument = arguments[i];
        // With status this test fails and the word falls through to the refusal below, so "status
        // --all-users" is an error rather than a flag that is ignored.
        if (argument == L"--all-users" && request.action != PackageAction::Status)
        {
            request.allUsers = true;
            continue;
        }
        // --package and --log suit every action, --external only register. "unregister --external
        // X" is therefore refused, although the word itself is known.
        if (argument != L"--package" && argument != L"--log" &&
            (argument != L"--external" || request.action != PackageAction::Register))
        {
            problem = (IsOptionWord(argument) ? L"unknown option " : L"unexpected argument ") + argument + L" for " +
                      action;
            return false;
        }
        // For "register --log" there are two arguments and i is 1, so i + 1 equals the size and no
        // value is left to take.
        if (i + 1 == arguments.size())
        {
            problem = argument + L" needs a value";
            return false;
        }
        // The last branch can only mean --external, since the test above has let no other word
        // through.
        std::wstring& value = argument == L"--package" ? request.locations.package
                              : argument == L"--log"   ? request.log
                                                       : request.locations.externalFolder;
        // The increment consumes the value, so that the loop does not read it as an option. When
        // an option is repeated, the last value stands.
        value = FullPath(arguments[++i]);
    }
    return true;
}

PackageReport::PackageReport(const PackageCaller& caller, const PackageRequest& request,
                             const std::vector<std::wstring>& arguments)
    : caller_(caller)
{
    if (!request.log.empty())
    {
        // A refused log does not stop the request: the reason goes to standard error, logFile_
        // stays empty and AppendToLog then does nothing.
        std::wstring refusal;
        logFile_ = OpenLogFile(request.log, caller.program, refusal);
        if (!logFile_)
            WriteError(caller.command + std::wstring(L": nothing is written to the log ") + request.log + L": " +
                       refusal + L"\n");
    }
    // The words are joined by single spaces without quotes, so the logged line is for reading and
    // may not run again as it stands when a path holds spaces.
    std::wstring commandLine = caller.command;
    for (const std::wstring& argument : arguments)
        commandLine += L" " + argument;
    AppendToLog(commandLine + L"\n");
}

void PackageReport::AppendToLog(const std::wstring& text) const
{
    if (!logFile_)
        return;
    SYSTEMTIME now = {};
    ::GetSystemTime(&now);
    // The stamp takes 24 characters for a four-digit year, "2024-05-06 07:08:09 UTC " with its
    // last space, and the terminating null makes 25 of the 32.
    wchar_t stamp[32];
    ::wsprintfW(stamp, L"%04u-%02u-%02u %02u:%02u:%02u UTC ", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                now.wSecond);
    // A text gets one stamp, before its first line; the lines that follow a line break inside it
    // have none.
    const std::string bytes = ToUtf8(stamp + text);
    DWORD written = 0;
    ::WriteFile(logFile_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void PackageReport::Say(const std::wstring& text) const
{
    WriteOut(text);
    AppendToLog(text);
}

int PackageReport::Problem(const std::wstring& text) const
{
    // The log receives the same prefixed line as standard error, so an entry there shows which
    // command failed.
    const std::wstring line = caller_.command + std::wstring(L": ") + text;
    WriteError(line);
    AppendToLog(line);
    return 1;
}

int RunPackageRequest(const PackageCaller& caller, const std::vector<std::wstring>& arguments,
                      const PackageRequest& request, PackageStatusReport status)
{
    // Made before any check, so that the log holds the command line even of a request that then
    // has nothing to do.
    const PackageReport report(caller, request, arguments);
    const WindowsVersion windows = ReadWindowsVersion();
    // Build 19045 is below 22000, so register ends here with 0 and an installer carries on. A
    // version that could not be read has build 0 and takes the same way out. Status goes on,
    // whatever the build.
    if (request.action != PackageAction::Status && windows.build < kWindows11Build)
    {
        report.Say(Said(report, request.action) + L"nothing to do on Windows build " + std::to_wstring(windows.build) +
                   L": only Windows 11 (build " + std::to_wstring(kWindows11Build) +
                   L" and later) takes its first context menu's entries from packages\n");
        return 0;
    }
    // Exits as on a Windows without the package manager, which that one also lacks.
    const WindowsRuntime& runtime = WindowsRuntimeFunctions();
    // This must be known before the apartment is made, whose constructor calls RoInitialize
    // through these very functions.
    if (FAILED(runtime.Result()))
    {
        report.Problem(L"this Windows has no Windows Runtime (" + ResultText(runtime.Result()) + L")\n");
        return kNothingToRegisterWith;
    }
    // Stays in scope until the action has returned, so the Runtime is left only after the action's
    // own objects are gone. It also initialises COM, which reading the manifest requires.
    const RuntimeApartment apartment(runtime);
    if (FAILED(apartment.Result()))
        return report.Problem(L"RoInitialize failed: " + ResultText(apartment.Result()) + L"\n");
    switch (request.action)
    {
    case PackageAction::Register:
        return Register(report, request);
    case PackageAction::Unregister:
        return Unregister(report, request);
    case PackageAction::Status:
        break;
    }
    // A default PackageRequest holds Status, so a caller that passes null here must have parsed
    // its request successfully without status.
    return status(report, request, windows);
}
