#pragma once

// The Windows Runtime ABI of Windows.Management.Deployment that the registration calls,
// and the few Windows.Foundation and Windows.ApplicationModel interfaces around it.
// mingw-w64 ships no header for these; this one declares only what is used.
//
// Slots and IIDs follow these public sources, each slot and IID agreeing in at least
// two of them: the C++/WinRT generated headers (include/winrt/impl/*.0.h, abi<> and
// guid_v), AutoIt-WinRT's interface tables (Include/Interfaces/*.au3), the Windows SDK's
// MIDL header windows.management.deployment.h, and Microsoft Learn's reference. The
// IIDs of the parameterized instances (the asynchronous operation, the package
// collections) are also those that the pinterface algorithm gives for their signatures.
// The generic collections' slots are those of Windows.Foundation.Collections (mingw-w64's
// windows.foundation.collections.h agrees), but their booleans are the Runtime's one byte.
//
// An interface is declared up to the last slot used; the slots before it carry their
// real names and parameter counts, with void* for interfaces that the registration
// never touches. Methods return HRESULT and take `this` first, as every Windows Runtime
// method does.

#include <windows.h>
#include <activation.h>
#include <asyncinfo.h>
#include <inspectable.h>
#include <winstring.h>

namespace Abi
{
// The Runtime's boolean: one byte.
using Boolean = unsigned char;

struct IUriRuntimeClass;
struct IDeploymentResult;
struct IDeploymentOperation;
struct IPackage;

// Windows.Foundation.Uri
struct IUriRuntimeClass : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_AbsoluteUri(HSTRING* value) = 0; // 6
};

struct IUriRuntimeClassFactory : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE CreateUri(HSTRING uri, IUriRuntimeClass** value) = 0; // 6
};

// Windows.Foundation.Collections, instantiated for Windows.ApplicationModel.Package.
struct IPackageIterator : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_Current(IPackage** value) = 0;  // 6
    virtual HRESULT STDMETHODCALLTYPE get_HasCurrent(Boolean* value) = 0; // 7
    virtual HRESULT STDMETHODCALLTYPE MoveNext(Boolean* value) = 0;       // 8
};

struct IPackageIterable : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE First(IPackageIterator** value) = 0; // 6
};

struct IPackageVector : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, IPackage** value) = 0; // 6
    virtual HRESULT STDMETHODCALLTYPE get_Size(UINT32* value) = 0;               // 7
};

// Windows.ApplicationModel
struct PackageVersion
{
    UINT16 Major;
    UINT16 Minor;
    UINT16 Build;
    UINT16 Revision;
};

struct IPackageId : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_Name(HSTRING* value) = 0;           // 6
    virtual HRESULT STDMETHODCALLTYPE get_Version(PackageVersion* value) = 0; // 7
    virtual HRESULT STDMETHODCALLTYPE get_Architecture(INT32* value) = 0;     // 8
    virtual HRESULT STDMETHODCALLTYPE get_ResourceId(HSTRING* value) = 0;     // 9
    virtual HRESULT STDMETHODCALLTYPE get_Publisher(HSTRING* value) = 0;      // 10
    virtual HRESULT STDMETHODCALLTYPE get_PublisherId(HSTRING* value) = 0;    // 11
    virtual HRESULT STDMETHODCALLTYPE get_FullName(HSTRING* value) = 0;       // 12
    virtual HRESULT STDMETHODCALLTYPE get_FamilyName(HSTRING* value) = 0;     // 13
};

struct IPackage : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_Id(IPackageId** value) = 0; // 6
};

// Windows 10 2004 (19041) and later: the package's folders as plain paths.
struct IPackage8 : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_EffectiveExternalLocation(void** value) = 0; // 6
    virtual HRESULT STDMETHODCALLTYPE get_MachineExternalLocation(void** value) = 0;   // 7
    virtual HRESULT STDMETHODCALLTYPE get_UserExternalLocation(void** value) = 0;      // 8
    virtual HRESULT STDMETHODCALLTYPE get_InstalledPath(HSTRING* value) = 0;           // 9
    virtual HRESULT STDMETHODCALLTYPE get_MutablePath(HSTRING* value) = 0;             // 10
    virtual HRESULT STDMETHODCALLTYPE get_EffectivePath(HSTRING* value) = 0;           // 11
    virtual HRESULT STDMETHODCALLTYPE get_EffectiveExternalPath(HSTRING* value) = 0;   // 12
};

// Windows.Management.Deployment
enum RemovalOptions : UINT32
{
    RemovalOptions_None = 0,
    RemovalOptions_RemoveForAllUsers = 0x80000,
};

struct IDeploymentResult : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_ErrorText(HSTRING* value) = 0;         // 6
    virtual HRESULT STDMETHODCALLTYPE get_ActivityId(GUID* value) = 0;           // 7
    virtual HRESULT STDMETHODCALLTYPE get_ExtendedErrorCode(HRESULT* value) = 0; // 8
};

// IAsyncOperationWithProgress<DeploymentResult, DeploymentProgress>; the same object
// answers IAsyncInfo, whose status the registration polls.
struct IDeploymentOperation : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE put_Progress(void* handler) = 0;             // 6
    virtual HRESULT STDMETHODCALLTYPE get_Progress(void** handler) = 0;            // 7
    virtual HRESULT STDMETHODCALLTYPE put_Completed(void* handler) = 0;            // 8
    virtual HRESULT STDMETHODCALLTYPE get_Completed(void** handler) = 0;           // 9
    virtual HRESULT STDMETHODCALLTYPE GetResults(IDeploymentResult** results) = 0; // 10
};

// The first slots, which adding and staging options share; the two part from slot
// 18 on, beyond what is used here.
struct PackageOptionsFirstSlots : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_DependencyPackageUris(void** value) = 0;           // 6
    virtual HRESULT STDMETHODCALLTYPE get_TargetVolume(void** value) = 0;                    // 7
    virtual HRESULT STDMETHODCALLTYPE put_TargetVolume(void* value) = 0;                     // 8
    virtual HRESULT STDMETHODCALLTYPE get_OptionalPackageFamilyNames(void** value) = 0;      // 9
    virtual HRESULT STDMETHODCALLTYPE get_OptionalPackageUris(void** value) = 0;             // 10
    virtual HRESULT STDMETHODCALLTYPE get_RelatedPackageUris(void** value) = 0;              // 11
    virtual HRESULT STDMETHODCALLTYPE get_ExternalLocationUri(IUriRuntimeClass** value) = 0; // 12
    virtual HRESULT STDMETHODCALLTYPE put_ExternalLocationUri(IUriRuntimeClass* value) = 0;  // 13
};

struct IAddPackageOptions : PackageOptionsFirstSlots
{
};

struct IStagePackageOptions : PackageOptionsFirstSlots
{
};

struct IPackageManager : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE AddPackageAsync(IUriRuntimeClass* packageUri, void* dependencies, UINT32 options,
                                                      IDeploymentOperation** operation) = 0; // 6
    virtual HRESULT STDMETHODCALLTYPE UpdatePackageAsync(IUriRuntimeClass* packageUri, void* dependencies,
                                                         UINT32 options, IDeploymentOperation** operation) = 0; // 7
    virtual HRESULT STDMETHODCALLTYPE RemovePackageAsync(HSTRING packageFullName,
                                                         IDeploymentOperation** operation) = 0; // 8
    virtual HRESULT STDMETHODCALLTYPE StagePackageAsync(IUriRuntimeClass* packageUri, void* dependencies,
                                                        IDeploymentOperation** operation) = 0; // 9
    virtual HRESULT STDMETHODCALLTYPE RegisterPackageAsync(IUriRuntimeClass* manifestUri, void* dependencies,
                                                           UINT32 options, IDeploymentOperation** operation) = 0; // 10
    virtual HRESULT STDMETHODCALLTYPE FindPackages(IPackageIterable** packages) = 0;                              // 11
    virtual HRESULT STDMETHODCALLTYPE FindPackagesByUserSecurityId(HSTRING userSecurityId,
                                                                   IPackageIterable** packages) = 0; // 12
    virtual HRESULT STDMETHODCALLTYPE FindPackagesByNamePublisher(HSTRING name, HSTRING publisher,
                                                                  IPackageIterable** packages) = 0; // 13
    virtual HRESULT STDMETHODCALLTYPE FindPackagesByUserSecurityIdNamePublisher(HSTRING userSecurityId, HSTRING name,
                                                                                HSTRING publisher,
                                                                                IPackageIterable** packages) = 0; // 14
    virtual HRESULT STDMETHODCALLTYPE FindUsers(HSTRING packageFullName, void** users) = 0;                       // 15
    virtual HRESULT STDMETHODCALLTYPE SetPackageState(HSTRING packageFullName, INT32 state) = 0;                  // 16
    virtual HRESULT STDMETHODCALLTYPE FindPackageByPackageFullName(HSTRING packageFullName,
                                                                   IPackage** package) = 0; // 17
    virtual HRESULT STDMETHODCALLTYPE CleanupPackageForUserAsync(HSTRING packageName, HSTRING userSecurityId,
                                                                 IDeploymentOperation** operation) = 0; // 18
    virtual HRESULT STDMETHODCALLTYPE FindPackagesByPackageFamilyName(HSTRING familyName,
                                                                      IPackageIterable** packages) = 0; // 19
    virtual HRESULT STDMETHODCALLTYPE FindPackagesByUserSecurityIdPackageFamilyName(
        HSTRING userSecurityId, HSTRING familyName, IPackageIterable** packages) = 0; // 20
};

struct IPackageManager2 : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE RemovePackageWithOptionsAsync(HSTRING packageFullName, UINT32 options,
                                                                    IDeploymentOperation** operation) = 0; // 6
};

// Windows 10 1709 (16299).
struct IPackageManager6 : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE ProvisionPackageForAllUsersAsync(HSTRING packageFamilyName,
                                                                       IDeploymentOperation** operation) = 0; // 6
};

// Windows 10 1809 (17763).
struct IPackageManager8 : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE DeprovisionPackageForAllUsersAsync(HSTRING packageFamilyName,
                                                                         IDeploymentOperation** operation) = 0; // 6
};

// Windows 10 2004 (19041).
struct IPackageManager9 : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE FindProvisionedPackages(IPackageVector** packages) = 0; // 6
    virtual HRESULT STDMETHODCALLTYPE AddPackageByUriAsync(IUriRuntimeClass* packageUri, IAddPackageOptions* options,
                                                           IDeploymentOperation** operation) = 0; // 7
    virtual HRESULT STDMETHODCALLTYPE StagePackageByUriAsync(IUriRuntimeClass* packageUri,
                                                             IStagePackageOptions* options,
                                                             IDeploymentOperation** operation) = 0; // 8
};

// The runtime classes, by the names RoGetActivationFactory takes.
inline constexpr wchar_t kPackageManagerClass[] = L"Windows.Management.Deployment.PackageManager";
inline constexpr wchar_t kAddPackageOptionsClass[] = L"Windows.Management.Deployment.AddPackageOptions";
inline constexpr wchar_t kStagePackageOptionsClass[] = L"Windows.Management.Deployment.StagePackageOptions";
inline constexpr wchar_t kUriClass[] = L"Windows.Foundation.Uri";
}

__CRT_UUID_DECL(Abi::IUriRuntimeClass, 0x9E365E57, 0x48B2, 0x4160, 0x95, 0x6F, 0xC7, 0x38, 0x51, 0x20, 0xBB, 0xFC)
__CRT_UUID_DECL(Abi::IUriRuntimeClassFactory, 0x44A9796F, 0x723E, 0x4FDF, 0xA2, 0x18, 0x03, 0x3E, 0x75, 0xB0, 0xC0,
                0x84)
__CRT_UUID_DECL(Abi::IPackage, 0x163C792F, 0xBD75, 0x413C, 0xBF, 0x23, 0xB1, 0xFE, 0x7B, 0x95, 0xD8, 0x25)
__CRT_UUID_DECL(Abi::IPackage8, 0x2C584F7B, 0xCE2A, 0x4BE6, 0xA0, 0x93, 0x77, 0xCF, 0xBB, 0x2A, 0x7E, 0xA1)
__CRT_UUID_DECL(Abi::IPackageId, 0x1ADB665E, 0x37C7, 0x4790, 0x99, 0x80, 0xDD, 0x7A, 0xE7, 0x4E, 0x8B, 0xB2)
// The collections' IIDs are their pinterface IIDs; IIterable<Package>'s is also a
// literal of Dart-winrt, the other two are computed alone. The registration never asks
// for them.
__CRT_UUID_DECL(Abi::IPackageIterable, 0x69AD6AA7, 0x0C49, 0x5F27, 0xA5, 0xEB, 0xEF, 0x4D, 0x59, 0x46, 0x7B, 0x6D)
__CRT_UUID_DECL(Abi::IPackageIterator, 0x0217F069, 0x025C, 0x5EE6, 0xA8, 0x7F, 0xE7, 0x82, 0xE3, 0xB6, 0x23, 0xAE)
__CRT_UUID_DECL(Abi::IPackageVector, 0xD1BB509E, 0x6989, 0x5C69, 0xB1, 0xFF, 0xD1, 0x70, 0x2F, 0xE8, 0xAC, 0xA3)
__CRT_UUID_DECL(Abi::IDeploymentResult, 0x2563B9AE, 0xB77D, 0x4C1F, 0x8A, 0x7B, 0x20, 0xE6, 0xAD, 0x51, 0x5E, 0xF3)
__CRT_UUID_DECL(Abi::IDeploymentOperation, 0x5A97AAB7, 0xB6EA, 0x55AC, 0xA5, 0xDC, 0xD5, 0xB1, 0x64, 0xD9, 0x4E, 0x94)
__CRT_UUID_DECL(Abi::IAddPackageOptions, 0x05CEE018, 0xF68F, 0x422B, 0x95, 0xA4, 0x66, 0x67, 0x9E, 0xC7, 0x7F, 0xC0)
__CRT_UUID_DECL(Abi::IStagePackageOptions, 0x0B110C9C, 0xB95D, 0x4C56, 0xBD, 0x36, 0x6D, 0x65, 0x68, 0x00, 0xD0, 0x6B)
__CRT_UUID_DECL(Abi::IPackageManager, 0x9A7D4B65, 0x5E8F, 0x4FC7, 0xA2, 0xE5, 0x7F, 0x69, 0x25, 0xCB, 0x8B, 0x53)
__CRT_UUID_DECL(Abi::IPackageManager2, 0xF7AAD08D, 0x0840, 0x46F2, 0xB5, 0xD8, 0xCA, 0xD4, 0x76, 0x93, 0xA0, 0x95)
__CRT_UUID_DECL(Abi::IPackageManager6, 0x0847E909, 0x53CD, 0x4E4F, 0x83, 0x2E, 0x57, 0xD1, 0x80, 0xF6, 0xE4, 0x47)
__CRT_UUID_DECL(Abi::IPackageManager8, 0xB8575330, 0x1298, 0x4EE2, 0x80, 0xEE, 0x7F, 0x65, 0x9C, 0x5D, 0x27, 0x82)
__CRT_UUID_DECL(Abi::IPackageManager9, 0x1AA79035, 0xCC71, 0x4B2E, 0x80, 0xA6, 0xC7, 0x04, 0x1D, 0x85, 0x79, 0xA7)
