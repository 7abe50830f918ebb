// A stand-in for Windows' package manager, for the tests of lvpackage and lvmenu
// package: Wine has none. Registered in a test prefix as the runtime classes
// PackageManager, AddPackageOptions, StagePackageOptions and Windows.Foundation.Uri, it
// records every call with its arguments, one line each, and ends its operations as the
// environment tells it:
//   LV_DEPLOYMENT_LOG         the log file, appended to ("Method|argument|...")
//   LV_DEPLOYMENT_FAIL        an operation that ends in error ("StagePackageByUriAsync")
//   LV_DEPLOYMENT_HANG        an operation that never ends
//   LV_DEPLOYMENT_ERROR_CODE  the failing operation's ExtendedErrorCode, hexadecimal
//   LV_DEPLOYMENT_ERROR_TEXT  and its ErrorText
//   LV_DEPLOYMENT_FAMILY      the family name of the one package the stand-in knows
//   LV_DEPLOYMENT_REGISTERED  that package's external location, when it is registered
//   LV_DEPLOYMENT_PROVISIONED "1" when it is provisioned
//   LV_DEPLOYMENT_VERSION     its version
#include <windows.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "packageregistration/DeploymentAbi.h"
#include "win/ComPtr.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
// The Runtime's codes for a call out of turn and an index past the end.
constexpr HRESULT kIllegalMethodCall = static_cast<HRESULT>(0x8000000E);
constexpr HRESULT kBounds = static_cast<HRESULT>(0x8000000B);

// Reads the process environment afresh on each call. An unset variable, an empty one and one too
// long for the buffer all come back as an empty string, so callers can't tell these cases apart.
std::wstring Environment(const wchar_t* name)
{
    wchar_t value[2048] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 2048);
    // When the buffer is too small, the function returns the size it would need, which is 2048 or
    // more here. Without the upper check the string would be built past the end of the array. The
    // longest value that fits is 2047 characters, since the terminator takes one place.
    return length > 0 && length < 2048 ? std::wstring(value, length) : std::wstring();
}

// Opens, writes and closes the log for each line, so a line is already in the file when the logged
// call returns. Failures to open or write are ignored, so logging never changes what a method
// returns.
void Log(const std::wstring& line)
{
    const std::wstring path = Environment(L"LV_DEPLOYMENT_LOG");
    if (path.empty())
        return;
    // Append access without general write access makes each write land at the file's current end,
    // so lines from several handles don't overwrite each other. The sharing flags let others read
    // or write the log meanwhile, and OPEN_ALWAYS creates it on first use.
    const FileHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    // The newline joins the text before the conversion so that line and ending go out in a single
    // write, and lines from different writers stay whole.
    const std::string bytes = ToUtf8(line + L"\n");
    DWORD written = 0;
    ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

using OwnedString = UniqueHandle<NullHandleTraits<HSTRING, &::WindowsDeleteString>>;

// Copies the characters, so the result outlives the HSTRING. A null HSTRING is the Runtime's empty
// string: it yields a valid buffer of length 0, and callers need no null check.
std::wstring Text(HSTRING string)
{
    UINT32 length = 0;
    const wchar_t* buffer = ::WindowsGetStringRawBuffer(string, &length);
    return std::wstring(buffer, length);
}

// The new HSTRING holds its own copy of the text and belongs to the caller, who must delete it. An
// empty text gives a null HSTRING together with S_OK, which is still a success.
HRESULT MakeString(const std::wstring& text, HSTRING* string)
{
    return ::WindowsCreateString(text.c_str(), static_cast<UINT32>(text.size()), string);
}

HRESULT Unexpected(const wchar_t* method)
{
    Log(std::wstring(L"Unexpected|") + method);
    return E_NOTIMPL;
}

// IUnknown and IInspectable for an object of these interfaces.
template <class... Interfaces>
class RuntimeObject : public Interfaces...
{
public:
    // Release deletes through this base class, so the destructor must be virtual for the members
    // of the derived classes, such as their strings, to be destroyed.
    virtual ~RuntimeObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
        // With several interfaces there are several IUnknown bases, and a bare cast would be
        // ambiguous. Going through the first interface settles that and gives the same pointer for
        // each IUnknown query, which COM's identity rule demands. Answering to IAgileObject
        // declares the object usable from any apartment without a proxy.
        if (iid == IID_IUnknown || iid == __uuidof(IInspectable) || iid == IID_IAgileObject)
            *object = static_cast<First*>(this);
        ((!*object && iid == __uuidof(Interfaces) ? (*object = static_cast<Interfaces*>(this)) : nullptr), ...);
        // The fold above tries the interfaces in order and stops assigning once one matches. If
        // none did, the pointer is still null, as COM requires of a failed query, and no reference
        // is taken.
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
    // The decision rests on the value that the decrement returned. Reading the field again would
    // race with other threads, and after the delete it would touch freed memory.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    // Reports an empty list, so the caller has no array to free. QueryInterface remains the way to
    // find out what an object supports.
    HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override
    {
        *count = 0;
        *iids = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override
    {
        *name = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override
    {
        *level = BaseTrust;
        return S_OK;
    }

private:
    // Starts at 1 for the creator. HandOut passes that reference on, so an object handed to a
    // caller dies with the caller's last Release.
    LONG references_ = 1;
};

// Gives a newly made object to the caller along with its first reference, hence no AddRef: one
// more would leak the object. The assignment also shifts the pointer to the right base, so Object
// must convert to Interface without ambiguity. The out pointer must not be null, as it isn't
// checked.
template <class Interface, class Object>
HRESULT HandOut(Object* created, Interface** out)
{
    *out = created;
    return S_OK;
}

// Keeps the text exactly as given, with no parsing or normalizing. The log therefore shows the
// very string that the caller passed, and a malformed URI is accepted.
class Uri : public RuntimeObject<Abi::IUriRuntimeClass>
{
public:
    explicit Uri(std::wstring text) : text_(std::move(text)) {}
    HRESULT STDMETHODCALLTYPE get_AbsoluteUri(HSTRING* value) override { return MakeString(text_, value); }
    const std::wstring& TextValue() const { return text_; }

private:
    std::wstring text_;
};

// Turns a URI into a log argument. The words in parentheses keep a missing URI and a failed read
// distinct from real text, so a log line keeps its number of fields.
std::wstring UriText(Abi::IUriRuntimeClass* uri)
{
    if (!uri)
        return L"(null)";
    OwnedString text;
    return SUCCEEDED(uri->get_AbsoluteUri(text.Put())) ? Text(text.Get()) : L"(unreadable)";
}

// Both options classes: the stand-in needs their external location alone.
template <class Options>
class PackageOptions : public RuntimeObject<Options>
{
public:
    // Empty until put_ExternalLocationUri is called, and the getter then yields a null pointer
    // with S_OK. ExternalText relies on this to log "(null)" for options without a location.
    ComPtr<Abi::IUriRuntimeClass> external;

    HRESULT STDMETHODCALLTYPE get_DependencyPackageUris(void**) override
    {
        return Unexpected(L"get_DependencyPackageUris");
    }
    HRESULT STDMETHODCALLTYPE get_TargetVolume(void**) override { return Unexpected(L"get_TargetVolume"); }
    HRESULT STDMETHODCALLTYPE put_TargetVolume(void*) override { return Unexpected(L"put_TargetVolume"); }
    HRESULT STDMETHODCALLTYPE get_OptionalPackageFamilyNames(void**) override
    {
        return Unexpected(L"get_OptionalPackageFamilyNames");
    }
    HRESULT STDMETHODCALLTYPE get_OptionalPackageUris(void**) override
    {
        return Unexpected(L"get_OptionalPackageUris");
    }
    HRESULT STDMETHODCALLTYPE get_RelatedPackageUris(void**) override { return Unexpected(L"get_RelatedPackageUris"); }
    HRESULT STDMETHODCALLTYPE get_ExternalLocationUri(Abi::IUriRuntimeClass** value) override
    {
        *value = external.Get();
        // The caller gets a reference of its own and must release it, while the options object
        // keeps the one it holds.
        if (*value)
            (*value)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ExternalLocationUri(Abi::IUriRuntimeClass* value) override
    {
        external = ComPtr<Abi::IUriRuntimeClass>(value);
        return S_OK;
    }
};

// A template because the two options interfaces share the getter's name but not a common base that
// declares it. "(no options)" means the caller passed none or the getter failed, while "(null)"
// means that options came without a location.
template <class Options>
std::wstring ExternalText(Options* options)
{
    ComPtr<Abi::IUriRuntimeClass> external;
    if (!options || FAILED(options->get_ExternalLocationUri(external.Put())))
        return L"(no options)";
    return UriText(external.Get());
}

// What GetResults hands out: a fixed pair of text and code, copied from the operation when the
// result is made. For an operation that wasn't told to fail, these are an empty text and S_OK.
class DeploymentResult : public RuntimeObject<Abi::IDeploymentResult>
{
public:
    DeploymentResult(std::wstring text, HRESULT code) : text_(std::move(text)), code_(code) {}
    HRESULT STDMETHODCALLTYPE get_ErrorText(HSTRING* value) override { return MakeString(text_, value); }
    HRESULT STDMETHODCALLTYPE get_ActivityId(GUID* value) override
    {
        *value = GUID_NULL;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ExtendedErrorCode(HRESULT* value) override
    {
        *value = code_;
        return S_OK;
    }

private:
    std::wstring text_;
    HRESULT code_;
};

// An operation that has ended already, in error, or that never will.
class Operation : public RuntimeObject<Abi::IDeploymentOperation, IAsyncInfo>
{
public:
    // The outcome is settled here, by comparing the method's name with the two variables, and no
    // work runs afterwards. Names must match in full and in case. If both variables name the same
    // method, hanging wins, as it is tested first.
    explicit Operation(const wchar_t* name) : name_(name)
    {
        if (Environment(L"LV_DEPLOYMENT_HANG") == name_)
            status_ = Started;
        else if (Environment(L"LV_DEPLOYMENT_FAIL") == name_)
        {
            status_ = Error;
            // Base 16 accepts the digits with or without a 0x prefix: "80070005" becomes the
            // HRESULT 0x80070005, which is negative and so a failure. An unset variable parses as
            // 0, leaving the status at Error with a code of S_OK.
            extended_ =
                static_cast<HRESULT>(std::wcstoul(Environment(L"LV_DEPLOYMENT_ERROR_CODE").c_str(), nullptr, 16));
            errorCode_ = extended_;
            text_ = Environment(L"LV_DEPLOYMENT_ERROR_TEXT");
        }
    }

    HRESULT STDMETHODCALLTYPE put_Progress(void*) override { return Unexpected(L"put_Progress"); }
    HRESULT STDMETHODCALLTYPE get_Progress(void**) override { return Unexpected(L"get_Progress"); }
    // No completion handler can be attached, so a caller learns of the end by polling get_Status.
    HRESULT STDMETHODCALLTYPE put_Completed(void*) override { return Unexpected(L"put_Completed"); }
    HRESULT STDMETHODCALLTYPE get_Completed(void**) override { return Unexpected(L"get_Completed"); }
    HRESULT STDMETHODCALLTYPE GetResults(Abi::IDeploymentResult** results) override
    {
        // Results exist once the operation has left Started. An operation in error hands them out
        // too, since its ErrorText and ExtendedErrorCode are read from there. Each call makes a
        // new result object.
        if (status_ == Started)
            return kIllegalMethodCall;
        return HandOut(new DeploymentResult(text_, extended_), results);
    }

    HRESULT STDMETHODCALLTYPE get_Id(unsigned int* id) override
    {
        *id = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override
    {
        *status = status_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) override
    {
        *code = errorCode_;
        return S_OK;
    }
    // Logged whatever the state, for example as "Cancel|StagePackageByUriAsync", so a test can see
    // that a caller gave up waiting. The status moves only from Started: an operation that has
    // completed or failed keeps its outcome.
    HRESULT STDMETHODCALLTYPE Cancel() override
    {
        Log(L"Cancel|" + name_);
        if (status_ == Started)
            status_ = Canceled;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

private:
    std::wstring name_;
    // An operation that neither variable names is complete from the start, so a caller's first
    // look at the status finds it ended.
    AsyncStatus status_ = Completed;
    HRESULT errorCode_ = S_OK;
    HRESULT extended_ = S_OK;
    std::wstring text_;
};

HRESULT Start(const wchar_t* name, const std::wstring& arguments, Abi::IDeploymentOperation** operation)
{
    Log(name + arguments);
    return HandOut(new Operation(name), operation);
}

class PackageId : public RuntimeObject<Abi::IPackageId>
{
public:
    explicit PackageId(std::wstring family) : family_(std::move(family)) {}

    HRESULT STDMETHODCALLTYPE get_Name(HSTRING* value) override { return MakeString(Name(), value); }
    // Splits the dotted text into four numbers, with missing parts as 0. For "2.5" the first pass
    // reads 2 and steps over the dot, the second reads 5 and stops at the end, and the last two
    // find nothing, giving 2.5.0.0.
    HRESULT STDMETHODCALLTYPE get_Version(Abi::PackageVersion* value) override
    {
        UINT16 parts[4] = {};
        const std::wstring text = Environment(L"LV_DEPLOYMENT_VERSION");
        const wchar_t* at = text.c_str();
        for (UINT16& part : parts)
        {
            wchar_t* end = nullptr;
            // The cast keeps the low 16 bits, so 65536 would become 0. Where no digit is found,
            // end stays at the start of the text: from "1.x.3" the remaining parts all come out as
            // 0.
            part = static_cast<UINT16>(std::wcstoul(at, &end, 10));
            at = *end == L'.' ? end + 1 : end;
        }
        *value = {parts[0], parts[1], parts[2], parts[3]};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Architecture(INT32*) override { return Unexpected(L"get_Architecture"); }
    HRESULT STDMETHODCALLTYPE get_ResourceId(HSTRING*) override { return Unexpected(L"get_ResourceId"); }
    HRESULT STDMETHODCALLTYPE get_Publisher(HSTRING*) override { return Unexpected(L"get_Publisher"); }
    HRESULT STDMETHODCALLTYPE get_PublisherId(HSTRING*) override { return Unexpected(L"get_PublisherId"); }
    HRESULT STDMETHODCALLTYPE get_FullName(HSTRING* value) override
    {
        // Name_Version_Architecture_ResourceId_PublisherId, as Windows writes a full name.
        const std::wstring publisherId = family_.substr(family_.find_last_of(L'_') + 1);
        return MakeString(Name() + L"_" + Environment(L"LV_DEPLOYMENT_VERSION") + L"_neutral__" + publisherId, value);
    }
    HRESULT STDMETHODCALLTYPE get_FamilyName(HSTRING* value) override { return MakeString(family_, value); }

private:
    // Cuts at the last underscore, so "My_Tool_abc" yields "My_Tool". Without an underscore the
    // search returns npos, and both this and the publisher ID in get_FullName become the whole
    // family name.
    std::wstring Name() const { return family_.substr(0, family_.find_last_of(L'_')); }

    std::wstring family_;
};

// Of the two interfaces, the ID and the effective external path are imitated. Both are built anew
// on each call, so they follow the environment and not a state kept in the object.
class Package : public RuntimeObject<Abi::IPackage, Abi::IPackage8>
{
public:
    explicit Package(std::wstring family) : family_(std::move(family)) {}

    HRESULT STDMETHODCALLTYPE get_Id(Abi::IPackageId** value) override
    {
        return HandOut(new PackageId(family_), value);
    }

    HRESULT STDMETHODCALLTYPE get_EffectiveExternalLocation(void**) override
    {
        return Unexpected(L"get_EffectiveExternalLocation");
    }
    HRESULT STDMETHODCALLTYPE get_MachineExternalLocation(void**) override
    {
        return Unexpected(L"get_MachineExternalLocation");
    }
    HRESULT STDMETHODCALLTYPE get_UserExternalLocation(void**) override
    {
        return Unexpected(L"get_UserExternalLocation");
    }
    HRESULT STDMETHODCALLTYPE get_InstalledPath(HSTRING*) override { return Unexpected(L"get_InstalledPath"); }
    HRESULT STDMETHODCALLTYPE get_MutablePath(HSTRING*) override { return Unexpected(L"get_MutablePath"); }
    HRESULT STDMETHODCALLTYPE get_EffectivePath(HSTRING*) override { return Unexpected(L"get_EffectivePath"); }
    // This is the same variable that makes the package count as registered. A package found
    // through provisioning alone therefore reports an empty path.
    HRESULT STDMETHODCALLTYPE get_EffectiveExternalPath(HSTRING* value) override
    {
        return MakeString(Environment(L"LV_DEPLOYMENT_REGISTERED"), value);
    }

private:
    std::wstring family_;
};

// The packages of a Find call: the stand-in's one package, or none.
class Packages : public RuntimeObject<Abi::IPackageIterable, Abi::IPackageIterator, Abi::IPackageVector>
{
public:
    explicit Packages(bool present) : present_(present) {}

    // The collection serves as its own iterator, so it rewinds and returns itself with an added
    // reference. Two walks over the same object would share one position, and starting the second
    // would reset the first.
    HRESULT STDMETHODCALLTYPE First(Abi::IPackageIterator** value) override
    {
        position_ = 0;
        AddRef();
        *value = this;
        return S_OK;
    }
    // After the last element this passes on the bounds error from GetAt, as an iterator of the
    // Runtime does.
    HRESULT STDMETHODCALLTYPE get_Current(Abi::IPackage** value) override { return GetAt(position_, value); }
    HRESULT STDMETHODCALLTYPE get_HasCurrent(Abi::Boolean* value) override
    {
        *value = position_ < Size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveNext(Abi::Boolean* value) override
    {
        // Advances first and then reports whether an element is there. With the one package
        // present, the position goes from 0 to 1 and the answer is false, which ends the caller's
        // loop.
        ++position_;
        return get_HasCurrent(value);
    }
    // Index 0 is the sole valid one, and only while the package is present. Each call creates a
    // separate Package object, so pointers from two calls differ even though they describe the
    // same package.
    HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, Abi::IPackage** value) override
    {
        if (index >= Size())
            return kBounds;
        return HandOut(new Package(Environment(L"LV_DEPLOYMENT_FAMILY")), value);
    }
    HRESULT STDMETHODCALLTYPE get_Size(UINT32* value) override
    {
        *value = Size();
        return S_OK;
    }

private:
    UINT32 Size() const { return present_ ? 1 : 0; }

    bool present_;
    UINT32 position_ = 0;
};

// Two conditions must hold: an external location is set, and the family asked for equals the known
// one, character by character and in the same case. The answer comes from the environment alone,
// so a logged add or remove doesn't change what later searches find.
bool Registered(HSTRING family)
{
    return !Environment(L"LV_DEPLOYMENT_REGISTERED").empty() && Text(family) == Environment(L"LV_DEPLOYMENT_FAMILY");
}

// The imitated methods come in two kinds: searches log and answer at once with a Packages object,
// while changes go through Start and answer with an Operation. Methods of these interfaces that
// return Unexpected must stay declared, in the interfaces' order of slots, because callers reach
// methods by their place in the table.
class PackageManager : public RuntimeObject<Abi::IPackageManager, Abi::IPackageManager2, Abi::IPackageManager6,
                                            Abi::IPackageManager8, Abi::IPackageManager9>
{
public:
    // IPackageManager
    HRESULT STDMETHODCALLTYPE AddPackageAsync(Abi::IUriRuntimeClass*, void*, UINT32,
                                              Abi::IDeploymentOperation**) override
    {
        return Unexpected(L"AddPackageAsync");
    }
    HRESULT STDMETHODCALLTYPE UpdatePackageAsync(Abi::IUriRuntimeClass*, void*, UINT32,
                                                 Abi::IDeploymentOperation**) override
    {
        return Unexpected(L"UpdatePackageAsync");
    }
    HRESULT STDMETHODCALLTYPE RemovePackageAsync(HSTRING fullName, Abi::IDeploymentOperation** operation) override
    {
        return Start(L"RemovePackageAsync", L"|" + Text(fullName), operation);
    }
    HRESULT STDMETHODCALLTYPE StagePackageAsync(Abi::IUriRuntimeClass*, void*, Abi::IDeploymentOperation**) override
    {
        return Unexpected(L"StagePackageAsync");
    }
    HRESULT STDMETHODCALLTYPE RegisterPackageAsync(Abi::IUriRuntimeClass*, void*, UINT32,
                                                   Abi::IDeploymentOperation**) override
    {
        return Unexpected(L"RegisterPackageAsync");
    }
    HRESULT STDMETHODCALLTYPE FindPackages(Abi::IPackageIterable**) override { return Unexpected(L"FindPackages"); }
    HRESULT STDMETHODCALLTYPE FindPackagesByUserSecurityId(HSTRING, Abi::IPackageIterable**) override
    {
        return Unexpected(L"FindPackagesByUserSecurityId");
    }
    HRESULT STDMETHODCALLTYPE FindPackagesByNamePublisher(HSTRING, HSTRING, Abi::IPackageIterable**) override
    {
        return Unexpected(L"FindPackagesByNamePublisher");
    }
    HRESULT STDMETHODCALLTYPE FindPackagesByUserSecurityIdNamePublisher(HSTRING, HSTRING, HSTRING,
                                                                        Abi::IPackageIterable**) override
    {
        return Unexpected(L"FindPackagesByUserSecurityIdNamePublisher");
    }
    HRESULT STDMETHODCALLTYPE FindUsers(HSTRING, void**) override { return Unexpected(L"FindUsers"); }
    HRESULT STDMETHODCALLTYPE SetPackageState(HSTRING, INT32) override { return Unexpected(L"SetPackageState"); }
    HRESULT STDMETHODCALLTYPE FindPackageByPackageFullName(HSTRING, Abi::IPackage**) override
    {
        return Unexpected(L"FindPackageByPackageFullName");
    }
    HRESULT STDMETHODCALLTYPE CleanupPackageForUserAsync(HSTRING, HSTRING, Abi::IDeploymentOperation**) override
    {
        return Unexpected(L"CleanupPackageForUserAsync");
    }
    HRESULT STDMETHODCALLTYPE FindPackagesByPackageFamilyName(HSTRING family, Abi::IPackageIterable** packages) override
    {
        Log(L"FindPackagesByPackageFamilyName|" + Text(family));
        // A family that isn't registered still gets a valid, empty collection and S_OK, so the
        // caller can't take a null pointer or an error code as the sign of absence.
        return HandOut(new Packages(Registered(family)), packages);
    }
    HRESULT STDMETHODCALLTYPE FindPackagesByUserSecurityIdPackageFamilyName(HSTRING user, HSTRING family,
                                                                            Abi::IPackageIterable** packages) override
    {
        Log(L"FindPackagesByUserSecurityIdPackageFamilyName|" + Text(user) + L"|" + Text(family));
        return HandOut(new Packages(Registered(family)), packages);
    }

    // IPackageManager2
    HRESULT STDMETHODCALLTYPE RemovePackageWithOptionsAsync(HSTRING fullName, UINT32 options,
                                                            Abi::IDeploymentOperation** operation) override
    {
        // The longest value, 0xFFFFFFFF, takes ten characters and a terminator, so 16 are enough.
        // Hexadecimal keeps the option bits readable in the log: 4096 is written as 0x1000.
        wchar_t hex[16];
        ::wsprintfW(hex, L"0x%X", options);
        return Start(L"RemovePackageWithOptionsAsync", L"|" + Text(fullName) + L"|" + hex, operation);
    }

    // IPackageManager6
    HRESULT STDMETHODCALLTYPE ProvisionPackageForAllUsersAsync(HSTRING family,
                                                               Abi::IDeploymentOperation** operation) override
    {
        return Start(L"ProvisionPackageForAllUsersAsync", L"|" + Text(family), operation);
    }

    // IPackageManager8
    HRESULT STDMETHODCALLTYPE DeprovisionPackageForAllUsersAsync(HSTRING family,
                                                                 Abi::IDeploymentOperation** operation) override
    {
        return Start(L"DeprovisionPackageForAllUsersAsync", L"|" + Text(family), operation);
    }

    // IPackageManager9
    HRESULT STDMETHODCALLTYPE FindProvisionedPackages(Abi::IPackageVector** packages) override
    {
        Log(L"FindProvisionedPackages");
        // Depends on the provisioned variable alone, which must be exactly "1". No family is
        // compared here, and a package may be provisioned without being registered, or the
        // reverse.
        return HandOut(new Packages(Environment(L"LV_DEPLOYMENT_PROVISIONED") == L"1"), packages);
    }
    HRESULT STDMETHODCALLTYPE AddPackageByUriAsync(Abi::IUriRuntimeClass* package, Abi::IAddPackageOptions* options,
                                                   Abi::IDeploymentOperation** operation) override
    {
        // The two URIs become the second and third fields of the log line. UriText and
        // ExternalText return a placeholder for null, so a caller that forgets the options still
        // leaves a line to compare.
        return Start(L"AddPackageByUriAsync", L"|" + UriText(package) + L"|" + ExternalText(options), operation);
    }
    HRESULT STDMETHODCALLTYPE StagePackageByUriAsync(Abi::IUriRuntimeClass* package, Abi::IStagePackageOptions* options,
                                                     Abi::IDeploymentOperation** operation) override
    {
        return Start(L"StagePackageByUriAsync", L"|" + UriText(package) + L"|" + ExternalText(options), operation);
    }
};

// One factory for every class: it makes the class it was asked for.
class Factory : public RuntimeObject<IActivationFactory, Abi::IUriRuntimeClassFactory>
{
public:
    explicit Factory(std::wstring className) : className_(std::move(className)) {}

    HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** instance) override
    {
        // PackageManager has five interfaces that each lead to IInspectable, so the pointer must
        // be narrowed to one of them before it converts. The options classes have a single
        // interface and convert directly.
        if (className_ == Abi::kPackageManagerClass)
            return HandOut(static_cast<Abi::IPackageManager*>(new PackageManager), instance);
        if (className_ == Abi::kAddPackageOptionsClass)
            return HandOut(new PackageOptions<Abi::IAddPackageOptions>, instance);
        if (className_ == Abi::kStagePackageOptionsClass)
            return HandOut(new PackageOptions<Abi::IStagePackageOptions>, instance);
        // Reached for the Uri class, which can't be made without its text. Callers query this
        // factory for IUriRuntimeClassFactory and use CreateUri instead.
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateUri(HSTRING uri, Abi::IUriRuntimeClass** value) override
    {
        return HandOut(new Uri(Text(uri)), value);
    }

private:
    std::wstring className_;
};
}

// The entry point by which the Windows Runtime obtains a class's factory from a DLL. The C linkage
// keeps C++ name mangling off the name under which it is looked up.
extern "C" HRESULT WINAPI DllGetActivationFactory(HSTRING className, IActivationFactory** factory)
{
    if (!factory)
        return E_POINTER;
    const std::wstring name = Text(className);
    // Refuses unknown names here, so a caller sees at once that the class isn't available and
    // doesn't receive a factory that fails later. A new class needs an entry in this test as well
    // as in ActivateInstance or a factory method of its own.
    if (name != Abi::kPackageManagerClass && name != Abi::kAddPackageOptionsClass &&
        name != Abi::kStagePackageOptionsClass && name != Abi::kUriClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    *factory = new Factory(name);
    return S_OK;
}
