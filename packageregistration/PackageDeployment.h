#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "DeploymentAbi.h"
#include "win/ComPtr.h"

// Windows' package manager as the registration uses it: each asynchronous deployment
// call waited for a bounded time, and its end described.

// How one deployment operation ended.
struct DeploymentOutcome
{
    enum class End
    {
        Completed,
        Failed,     // the operation ended in error or was cancelled
        TimedOut,   // still running when the wait ran out; cancelled then
        NotStarted, // the call itself failed
    };

    std::wstring operation; // "StagePackageByUriAsync"
    End end = End::NotStarted;
    HRESULT callResult = S_OK;    // the call's own HRESULT, for NotStarted
    INT32 status = 0;             // the AsyncStatus it ended with
    HRESULT errorCode = S_OK;     // IAsyncInfo's ErrorCode
    HRESULT extendedError = S_OK; // the DeploymentResult's ExtendedErrorCode
    std::wstring errorText;       // the DeploymentResult's ErrorText
    DWORD waitedMilliseconds = 0; // the wait's limit, for TimedOut

    bool Succeeded() const { return end == End::Completed; }
};

// "StagePackageByUriAsync failed: ..." with the codes and the text, on lines of their own;
// `program` is who cancelled an operation that did not finish in time.
std::wstring OutcomeText(const DeploymentOutcome& outcome, const std::wstring& program);

// Whether the outcome says that no such package is there: nothing to remove.
bool MeansNoSuchPackage(const DeploymentOutcome& outcome);

// A package that the package manager lists.
struct DeployedPackage
{
    std::wstring fullName;
    std::wstring familyName;
    std::wstring version;          // "2.1.0.0"
    std::wstring externalLocation; // empty when the package has none, or Windows cannot say
};

class PackageDeployment
{
public:
    // Activates the package manager; REGDB_E_CLASSNOTREG or E_NOINTERFACE when this
    // Windows has none that can register a package with an external location, and why
    // not when it has no Windows Runtime.
    HRESULT Open();

    DeploymentOutcome AddForUser(const std::wstring& packagePath, const std::wstring& externalFolder);
    DeploymentOutcome Stage(const std::wstring& packagePath, const std::wstring& externalFolder);
    DeploymentOutcome ProvisionForAllUsers(const std::wstring& familyName);
    DeploymentOutcome DeprovisionForAllUsers(const std::wstring& familyName);
    DeploymentOutcome Remove(const std::wstring& fullName, bool forAllUsers);

    // The family's packages registered for the current user, or on the machine.
    HRESULT FindForCurrentUser(const std::wstring& familyName, std::vector<DeployedPackage>& packages);
    HRESULT FindOnMachine(const std::wstring& familyName, std::vector<DeployedPackage>& packages);
    // Whether the family is provisioned, so that every new sign-in gets it.
    HRESULT IsProvisioned(const std::wstring& familyName, bool& provisioned);

private:
    DeploymentOutcome Wait(const wchar_t* operationName, HRESULT callResult,
                           const ComPtr<Abi::IDeploymentOperation>& operation);

    ComPtr<Abi::IPackageManager> manager_;
    ComPtr<Abi::IPackageManager2> manager2_;
    ComPtr<Abi::IPackageManager6> manager6_;
    ComPtr<Abi::IPackageManager8> manager8_;
    ComPtr<Abi::IPackageManager9> manager9_;
};
