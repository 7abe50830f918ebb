/*
 * Drives the Windows package manager: adds, stages, provisions and removes packages, and looks up
 * which ones are deployed. Open must succeed first, since the deployment and lookup methods use
 * the interface pointers it fills without checking them. A deployment method prepares its
 * arguments, starts an asynchronous operation and passes the call's result and the operation to
 * Wait, which blocks and makes a DeploymentOutcome even of a failed preparation; OutcomeText puts
 * that into words. The lookups return an HRESULT instead and read each package through Describe.
 */
#include "PackageDeployment.h"

#include <windows.h>
#include <shlwapi.h>
#include <wininet.h>

#include "PackageSeams.h"
#include "ProcessAccount.h"
#include "WinRtOwners.h"
#include "console/ResultText.h"

namespace
{
// Milliseconds between two looks at an operation's status, and so roughly how late its end may be
// noticed.
constexpr DWORD kPollInterval = 20;

const wchar_t* StatusName(INT32 status)
{
    switch (status)
    {
    case Started:
        return L"Started";
    case Completed:
        return L"Completed";
    case Canceled:
        return L"Canceled";
    case Error:
        return L"Error";
    default:
        return L"unknown";
    }
}

// From 10000 ms up the text is in whole seconds with the rest dropped: 9999 gives "9999 ms", 10500
// gives "10 s".
std::wstring DurationText(DWORD milliseconds)
{
    return milliseconds < 10000 ? std::to_wstring(milliseconds) + L" ms" : std::to_wstring(milliseconds / 1000) + L" s";
}

// Gets a runtime class's activation factory as the interface asked for. MakeHString reports
// through result, which has to be checked before the name is used.
template <class Factory>
HRESULT GetFactory(const wchar_t* className, ComPtr<Factory>& factory)
{
    HRESULT result = S_OK;
    const HString name = MakeHString(className, result);
    if (FAILED(result))
        return result;
    return WindowsRuntimeFunctions().getActivationFactory(name.Get(), __uuidof(Factory), factory.PutVoid());
}

// Makes an object by default activation. That yields only an IInspectable, so the wanted interface
// is queried from it, and a class that exists but lacks the interface ends in E_NOINTERFACE.
template <class Interface>
HRESULT Activate(const wchar_t* className, ComPtr<Interface>& object)
{
    HRESULT result = S_OK;
    const HString name = MakeHString(className, result);
    if (FAILED(result))
        return result;
    ComPtr<IInspectable> instance;
    result = WindowsRuntimeFunctions().activateInstance(name.Get(), instance.Put());
    if (FAILED(result))
        return result;
    object = instance.Query<Interface>();
    return object ? S_OK : E_NOINTERFACE;
}

// A file: URI for a path, as the package manager takes both the package and the
// external location.
HRESULT MakeFileUri(const std::wstring& path, ComPtr<Abi::IUriRuntimeClass>& uri)
{
    wchar_t text[INTERNET_MAX_URL_LENGTH] = {};
    DWORD length = INTERNET_MAX_URL_LENGTH;
    HRESULT result = ::UrlCreateFromPathW(path.c_str(), text, &length, 0);
    if (FAILED(result))
        return result;
    ComPtr<Abi::IUriRuntimeClassFactory> factory;
    result = GetFactory(Abi::kUriClass, factory);
    if (FAILED(result))
        return result;
    const HString uriText = MakeHString(text, result);
    if (FAILED(result))
        return result;
    return factory->CreateUri(uriText.Get(), uri.Put());
}

// The package's URI, and options of either kind (adding or staging) that name the
// external location: both take it at the same place.
template <class Options>
HRESULT PackageAndOptions(const std::wstring& packagePath, const std::wstring& externalFolder,
                          const wchar_t* optionsClass, ComPtr<Abi::IUriRuntimeClass>& packageUri,
                          ComPtr<Options>& options)
{
    // Each step runs only if those before it succeeded, so the result returned is that of the
    // first failure and options may then be null.
    ComPtr<Abi::IUriRuntimeClass> externalUri;
    HRESULT result = MakeFileUri(packagePath, packageUri);
    if (SUCCEEDED(result))
        result = MakeFileUri(externalFolder, externalUri);
    if (SUCCEEDED(result))
        result = Activate(optionsClass, options);
    // This setter is declared in PackageOptionsFirstSlots, so Options must derive from it.
    if (SUCCEEDED(result))
        result = options->put_ExternalLocationUri(externalUri.Get());
    return result;
}

// The text form of the SID the process runs as: the package manager's
// "current user" named explicitly.
HRESULT CurrentUserSid(std::wstring& sid)
{
    const ProcessAccount account;
    return FAILED(account.Result()) ? account.Result() : SidString(account.Sid(), sid);
}

std::wstring VersionText(const Abi::PackageVersion& version)
{
    return std::to_wstring(version.Major) + L"." + std::to_wstring(version.Minor) + L"." +
           std::to_wstring(version.Build) + L"." + std::to_wstring(version.Revision);
}

// Writes to described only after the id, both names and the version have been read, so a failure
// leaves it as it was. The external location is optional: a missing interface or a failed read
// leaves that field alone and the result is still S_OK.
HRESULT Describe(Abi::IPackage* package, DeployedPackage& described)
{
    ComPtr<Abi::IPackageId> id;
    HRESULT result = package->get_Id(id.Put());
    if (FAILED(result))
        return result;
    HString fullName;
    HString familyName;
    Abi::PackageVersion version = {};
    result = id->get_FullName(fullName.Put());
    if (SUCCEEDED(result))
        result = id->get_FamilyName(familyName.Put());
    if (SUCCEEDED(result))
        result = id->get_Version(&version);
    if (FAILED(result))
        return result;
    described.fullName = HStringText(fullName.Get());
    described.familyName = HStringText(familyName.Get());
    described.version = VersionText(version);
    // The external location is Windows 10 2004's addition; without it, none is known.
    ComPtr<IInspectable> inspectable(package);
    if (const ComPtr<Abi::IPackage8> package8 = inspectable.Query<Abi::IPackage8>())
    {
        HString external;
        if (SUCCEEDED(package8->get_EffectiveExternalPath(external.Put())))
            described.externalLocation = HStringText(external.Get());
    }
    return S_OK;
}

// Takes the result of the find call itself, so that both lookups can end here. Success without an
// iterable means that nothing was found and gives an empty list. When a package cannot be read
// part way, the error is returned and packages keeps those read before it.
HRESULT Collect(HRESULT found, const ComPtr<Abi::IPackageIterable>& iterable, std::vector<DeployedPackage>& packages)
{
    packages.clear();
    if (FAILED(found))
        return found;
    if (!iterable)
        return S_OK;
    ComPtr<Abi::IPackageIterator> iterator;
    HRESULT result = iterable->First(iterator.Put());
    if (FAILED(result))
        return result;
    Abi::Boolean hasCurrent = 0;
    result = iterator->get_HasCurrent(&hasCurrent);
    // MoveNext renews hasCurrent, and a failure of it ends the loop through result whatever the
    // flag says. With two packages the second MoveNext sets the flag to 0 and the loop ends with
    // both collected.
    while (SUCCEEDED(result) && hasCurrent)
    {
        ComPtr<Abi::IPackage> package;
        result = iterator->get_Current(package.Put());
        if (FAILED(result))
            return result;
        DeployedPackage described;
        result = Describe(package.Get(), described);
        if (FAILED(result))
            return result;
        packages.push_back(std::move(described));
        result = iterator->MoveNext(&hasCurrent);
    }
    return result;
}
}

std::wstring OutcomeText(const DeploymentOutcome& outcome, const std::wstring& program)
{
    switch (outcome.end)
    {
    case DeploymentOutcome::End::Completed:
        return outcome.operation + L" completed\n";
    case DeploymentOutcome::End::NotStarted:
        return outcome.operation + L" could not be called: " + ResultText(outcome.callResult) + L"\n";
    case DeploymentOutcome::End::TimedOut:
        return outcome.operation + L" did not finish within " + DurationText(outcome.waitedMilliseconds) +
               L" (status " + StatusName(outcome.status) + L", error code " +
               HexCode(static_cast<unsigned long>(outcome.errorCode)) +
               L"); " + program + L" cancelled it. Another deployment may hold the package manager: run the command "
               L"again later, or look at the AppXDeployment-Server event log\n";
    // Failed alone leaves the switch, for the longer report below with the package manager's own
    // error code and text.
    case DeploymentOutcome::End::Failed:
        break;
    }
    std::wstring text = outcome.operation + L" failed (status " + StatusName(outcome.status) + L", error code " +
                        ResultText(outcome.errorCode) + L")\n";
    text += L"  ExtendedErrorCode: " + ResultText(outcome.extendedError) + L"\n";
    text += L"  ErrorText: " + (outcome.errorText.empty() ? std::wstring(L"(none)") : outcome.errorText) + L"\n";
    return text;
}

// The code is looked for in two places, the asynchronous operation's error and the deployment
// result's extended error. An outcome that never started does not count, even with this code in
// its callResult.
bool MeansNoSuchPackage(const DeploymentOutcome& outcome)
{
    const HRESULT notFound = HRESULT_FROM_WIN32(ERROR_INSTALL_PACKAGE_NOT_FOUND);
    return outcome.end == DeploymentOutcome::End::Failed &&
           (outcome.errorCode == notFound || outcome.extendedError == notFound);
}

// All four further interfaces are required, though each serves only some of the methods: on a
// Windows without IPackageManager9, Open gives E_NOINTERFACE. manager_ is set even then, so go by
// the result and not by the pointer.
HRESULT PackageDeployment::Open()
{
    HRESULT result = Activate(Abi::kPackageManagerClass, manager_);
    if (FAILED(result))
        return result;
    manager2_ = manager_.Query<Abi::IPackageManager2>();
    manager6_ = manager_.Query<Abi::IPackageManager6>();
    manager8_ = manager_.Query<Abi::IPackageManager8>();
    manager9_ = manager_.Query<Abi::IPackageManager9>();
    return manager2_ && manager6_ && manager8_ && manager9_ ? S_OK : E_NOINTERFACE;
}

// Blocks the calling thread until the operation ends or the time limit passes. callResult may also
// come from a preparing step, such as making a URI; the operation is null then and the failure is
// reported under operationName. The early returns leave end at its default, which has to be
// NotStarted for OutcomeText to show callResult.
DeploymentOutcome PackageDeployment::Wait(const wchar_t* operationName, HRESULT callResult,
                                          const ComPtr<Abi::IDeploymentOperation>& operation)
{
    DeploymentOutcome outcome;
    outcome.operation = operationName;
    outcome.callResult = callResult;
    if (FAILED(callResult))
        return outcome;
    // A success code without an operation leaves nothing to wait for, so it is turned into a
    // failure.
    if (!operation)
    {
        outcome.callResult = E_POINTER;
        return outcome;
    }
    const ComPtr<IAsyncInfo> info = operation.Query<IAsyncInfo>();
    if (!info)
    {
        outcome.callResult = E_NOINTERFACE;
        return outcome;
    }

    // Polled: the operation completes on the package manager's threads, and a wait
    // that ends must leave no handler behind for them to call.
    const DWORD limit = DeploymentWaitLimit();
    const ULONGLONG start = ::GetTickCount64();
    AsyncStatus status = Started;
    HRESULT asked = S_OK;
    // The status is read before the clock, so an operation that ends during the last sleep still
    // counts as ended, and even a limit of 0 gets one look. With a limit of 100 ms there are about
    // five sleeps. The elapsed time is a difference of 64-bit ticks, which do not wrap in
    // practice.
    while (SUCCEEDED(asked = info->get_Status(&status)) && status == Started && ::GetTickCount64() - start < limit)
        ::Sleep(kPollInterval);
    // An operation whose status cannot be had failed; it did not run out of time.
    if (FAILED(asked))
    {
        outcome.end = DeploymentOutcome::End::Failed;
        outcome.errorCode = asked;
        info->Cancel();
        info->Close();
        return outcome;
    }
    outcome.status = status;
    // This is the limit and not a measured time; OutcomeText prints it only for TimedOut, where
    // 120000 reads "120 s".
    outcome.waitedMilliseconds = limit;
    info->get_ErrorCode(&outcome.errorCode);
    if (status == Started)
    {
        outcome.end = DeploymentOutcome::End::TimedOut;
        // Cancel is only a request, so the package manager may go on for a while after this
        // returns. Neither result is looked at, as the outcome is already settled.
        info->Cancel();
        info->Close();
        return outcome;
    }
    // The result carries the package manager's own account of an error, too.
    ComPtr<Abi::IDeploymentResult> result;
    // GetResults may be called only once the operation has left Started. After an error it can
    // fail itself; errorText and extendedError then keep their defaults and errorCode alone tells
    // the cause.
    if (SUCCEEDED(operation->GetResults(result.Put())) && result)
    {
        HString text;
        if (SUCCEEDED(result->get_ErrorText(text.Put())))
            outcome.errorText = HStringText(text.Get());
        result->get_ExtendedErrorCode(&outcome.extendedError);
    }
    // Closed only after the result has been read, since Close lets the operation give up its
    // resources.
    info->Close();
    // The status alone is not enough: one of Completed with a failing extendedError ends as
    // Failed, where MeansNoSuchPackage can still find the code.
    outcome.end = status == Completed && SUCCEEDED(outcome.errorCode) && SUCCEEDED(outcome.extendedError)
                      ? DeploymentOutcome::End::Completed
                      : DeploymentOutcome::End::Failed;
    return outcome;
}

// When the URIs or the options cannot be made, the deployment call is skipped and Wait gets that
// failure with a null operation.
DeploymentOutcome PackageDeployment::AddForUser(const std::wstring& packagePath, const std::wstring& externalFolder)
{
    const wchar_t* name = L"AddPackageByUriAsync";
    ComPtr<Abi::IUriRuntimeClass> packageUri;
    ComPtr<Abi::IAddPackageOptions> options;
    HRESULT result =
        PackageAndOptions(packagePath, externalFolder, Abi::kAddPackageOptionsClass, packageUri, options);
    ComPtr<Abi::IDeploymentOperation> operation;
    if (SUCCEEDED(result))
        result = manager9_->AddPackageByUriAsync(packageUri.Get(), options.Get(), operation.Put());
    return Wait(name, result, operation);
}

// Differs from AddForUser in its options class and its call: staging puts the package's files on
// the machine without registering it for a user.
DeploymentOutcome PackageDeployment::Stage(const std::wstring& packagePath, const std::wstring& externalFolder)
{
    const wchar_t* name = L"StagePackageByUriAsync";
    ComPtr<Abi::IUriRuntimeClass> packageUri;
    ComPtr<Abi::IStagePackageOptions> options;
    HRESULT result =
        PackageAndOptions(packagePath, externalFolder, Abi::kStagePackageOptionsClass, packageUri, options);
    ComPtr<Abi::IDeploymentOperation> operation;
    if (SUCCEEDED(result))
        result = manager9_->StagePackageByUriAsync(packageUri.Get(), options.Get(), operation.Put());
    return Wait(name, result, operation);
}

// Takes the family name, which carries no version, and expects the package to be staged already;
// users then get it registered when they sign in.
DeploymentOutcome PackageDeployment::ProvisionForAllUsers(const std::wstring& familyName)
{
    HRESULT result = S_OK;
    const HString family = MakeHString(familyName, result);
    ComPtr<Abi::IDeploymentOperation> operation;
    if (SUCCEEDED(result))
        result = manager6_->ProvisionPackageForAllUsersAsync(family.Get(), operation.Put());
    return Wait(L"ProvisionPackageForAllUsersAsync", result, operation);
}

// Undoes provisioning, so that new users no longer get the package. Taking it from users who
// already have it is the work of Remove.
DeploymentOutcome PackageDeployment::DeprovisionForAllUsers(const std::wstring& familyName)
{
    HRESULT result = S_OK;
    const HString family = MakeHString(familyName, result);
    ComPtr<Abi::IDeploymentOperation> operation;
    if (SUCCEEDED(result))
        result = manager8_->DeprovisionPackageForAllUsersAsync(family.Get(), operation.Put());
    return Wait(L"DeprovisionPackageForAllUsersAsync", result, operation);
}

// Needs the full name, with version and architecture, as Describe reads it into
// DeployedPackage::fullName, and not the family name that provisioning takes.
DeploymentOutcome PackageDeployment::Remove(const std::wstring& fullName, bool forAllUsers)
{
    HRESULT result = S_OK;
    const HString name = MakeHString(fullName, result);
    ComPtr<Abi::IDeploymentOperation> operation;
    // No removal has begun here, so the outcome bears the plain name even when forAllUsers is set.
    if (FAILED(result))
        return Wait(L"RemovePackageAsync", result, operation);
    if (forAllUsers)
    {
        // The plain RemovePackageAsync takes no options, so removal for all users has to go
        // through IPackageManager2.
        result = manager2_->RemovePackageWithOptionsAsync(name.Get(), Abi::RemovalOptions_RemoveForAllUsers,
                                                          operation.Put());
        return Wait(L"RemovePackageAsync (RemoveForAllUsers)", result, operation);
    }
    result = manager_->RemovePackageAsync(name.Get(), operation.Put());
    return Wait(L"RemovePackageAsync", result, operation);
}

// Looks only at the packages of the account that the process runs as, which under elevation with
// other credentials is not the signed-in user. When a step before Collect fails, packages is left
// as the caller passed it, not cleared.
HRESULT PackageDeployment::FindForCurrentUser(const std::wstring& familyName, std::vector<DeployedPackage>& packages)
{
    std::wstring sid;
    HRESULT result = CurrentUserSid(sid);
    if (FAILED(result))
        return result;
    const HString user = MakeHString(sid, result);
    if (FAILED(result))
        return result;
    const HString family = MakeHString(familyName, result);
    if (FAILED(result))
        return result;
    ComPtr<Abi::IPackageIterable> found;
    result = manager_->FindPackagesByUserSecurityIdPackageFamilyName(user.Get(), family.Get(), found.Put());
    return Collect(result, found, packages);
}

// Looks across all users of the machine, which Windows allows only to an administrator; without
// those rights the call's error comes back through Collect.
HRESULT PackageDeployment::FindOnMachine(const std::wstring& familyName, std::vector<DeployedPackage>& packages)
{
    HRESULT result = S_OK;
    const HString family = MakeHString(familyName, result);
    if (FAILED(result))
        return result;
    ComPtr<Abi::IPackageIterable> found;
    result = manager_->FindPackagesByPackageFamilyName(family.Get(), found.Put());
    return Collect(result, found, packages);
}

// The package manager's list takes no filter, so the family name is sought here, by an exact
// comparison in which letter case counts. provisioned means something only when the result is a
// success; on failure it is false.
HRESULT PackageDeployment::IsProvisioned(const std::wstring& familyName, bool& provisioned)
{
    provisioned = false;
    ComPtr<Abi::IPackageVector> packages;
    HRESULT result = manager9_->FindProvisionedPackages(packages.Put());
    // Success without a list means that no package is provisioned, so S_OK goes back with
    // provisioned still false.
    if (FAILED(result) || !packages)
        return result;
    UINT32 count = 0;
    result = packages->get_Size(&count);
    // Stops at the first match or the first failure: with three packages and a match in the
    // second, the third is not read. A package that cannot be described ends the search with its
    // error, even if a later one would have matched.
    for (UINT32 i = 0; SUCCEEDED(result) && i < count && !provisioned; ++i)
    {
        ComPtr<Abi::IPackage> package;
        result = packages->GetAt(i, package.Put());
        DeployedPackage described;
        if (SUCCEEDED(result))
            result = Describe(package.Get(), described);
        provisioned = SUCCEEDED(result) && described.familyName == familyName;
    }
    return result;
}
