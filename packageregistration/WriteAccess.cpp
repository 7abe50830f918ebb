/*
 * Decides whether an account outside a short trusted list could change a file or folder, or swap
 * it by way of a folder above it. OthersCanChange walks from the path up to its root and has
 * Judged read each place's attributes and security descriptor, which UntrustedAccess then
 * examines. Throughout, an empty string means that no objection was found and any other text is
 * the reason, so whatever cannot be read counts against the path.
 */
#include "WriteAccess.h"

#include <aclapi.h>
#include <shlwapi.h>

#include "ProcessAccount.h"
#include "console/ResultText.h"
#include "win/LastError.h"
#include "win/Win32Handles.h"

namespace
{
// Sought on the object itself. On a folder the bits of FILE_WRITE_DATA and FILE_APPEND_DATA mean
// adding files and subfolders, so one mask serves both files and folders.
constexpr ACCESS_MASK kChangeRights =
    FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER;
// Sought on the folders further up. Adding something new there cannot displace the folder already
// on the path, so the rights to add are left out; deleting, renaming or rewriting permissions
// could.
constexpr ACCESS_MASK kReplaceRights = FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER;

// Compared as text with the output of SidString, so each entry must be in the standard string
// form.
constexpr const wchar_t* kTrustedAccounts[] = {
    L"S-1-5-18",                                                     // the system
    L"S-1-5-32-544",                                                 // Administrators
    L"S-1-5-80-956008885-3418522649-1831038044-1850970231-2045978651", // TrustedInstaller
    L"S-1-3-0",                                                      // CREATOR OWNER
    L"S-1-3-4",                                                      // OWNER RIGHTS
};

std::wstring SidText(PSID sid)
{
    std::wstring text;
    // The substitute equals no entry of kTrustedAccounts, so a SID that cannot be converted is
    // never trusted by way of the list.
    return SUCCEEDED(SidString(sid, text)) ? text : L"an account";
}

bool Trusted(PSID sid, PSID runningAccount)
{
    // Without a readable token runningAccount is null and only the fixed list counts.
    if (runningAccount && ::EqualSid(sid, runningAccount))
        return true;
    const std::wstring text = SidText(sid);
    for (const wchar_t* trusted : kTrustedAccounts)
    {
        if (text == trusted)
            return true;
    }
    return false;
}

// "Users (S-1-5-32-545)", or the SID alone where the system has no name for it.
std::wstring AccountText(PSID sid)
{
    wchar_t name[256] = {};
    wchar_t domain[256] = {};
    DWORD nameLength = ARRAYSIZE(name);
    DWORD domainLength = ARRAYSIZE(domain);
    SID_NAME_USE use;
    // A name too long for the buffer fails the lookup too and leaves the SID alone.
    if (!::LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use) || !name[0])
        return SidText(sid);
    return std::wstring(name) + L" (" + SidText(sid) + L")";
}

// How much of the path is its root: "C:\\", "\\\\server\\share\\"; 0 for a relative one.
size_t RootLength(const std::wstring& path)
{
    const wchar_t* rest = ::PathSkipRootW(path.c_str());
    return rest ? static_cast<size_t>(rest - path.c_str()) : 0;
}

std::wstring Judged(const std::wstring& path, PSID runningAccount, Reach reach, const std::wstring& program)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return L"it cannot be read (" + ResultText(LastErrorResult()) + L")";
    // A link leads to a place whose folders the walk below never sees.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return L"it is a link (a junction, symbolic link or mount point), which " + program + L" does not follow here";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The separate owner and list pointers are not requested, because UntrustedAccess takes both
    // out of the descriptor. The descriptor is allocated by the system and must be freed with
    // LocalFree, hence the owner below.
    const DWORD read = ::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                                               OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                                               nullptr, nullptr, nullptr, &descriptor);
    if (read != ERROR_SUCCESS)
        return L"its permissions cannot be read (" + ResultText(HRESULT_FROM_WIN32(read)) + L")";
    const LocalMemory owned(descriptor);
    return UntrustedAccess(descriptor, runningAccount, reach);
}
}

std::wstring UntrustedAccess(PSECURITY_DESCRIPTOR descriptor, PSID runningAccount, Reach reach)
{
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted))
        return L"its owner cannot be read";
    // An owner may always change the access list, unless OWNER RIGHTS says otherwise.
    if (owner && !Trusted(owner, runningAccount))
        return L"it is owned by " + AccountText(owner) + L", who may change who else may change it";
    BOOL present = FALSE;
    PACL list = nullptr;
    if (!::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted))
        return L"its access list cannot be read";
    // A missing or null list grants everyone full access, whereas a list with no entries grants
    // nothing and passes the loop below.
    if (!present || !list)
        return L"it has no access list, so everyone may change it";

    // An entry may hold generic rights, which share no bits with the sought masks. GENERIC_WRITE,
    // for example, has to become FILE_GENERIC_WRITE before its FILE_WRITE_DATA bit can be seen.
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    const ACCESS_MASK sought = reach == Reach::Object ? kChangeRights : kReplaceRights;
    for (DWORD i = 0; i < list->AceCount; ++i)
    {
        void* entry = nullptr;
        if (!::GetAce(list, i, &entry))
            return L"its access list cannot be read";
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // An inherit-only entry applies to what is created inside, not to the object.
        if (header->AceFlags & INHERIT_ONLY_ACE)
            continue;
        // Entries that deny are skipped, so they never offset one that allows: an account that is
        // granted a right is reported even if another entry denies it.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE)
            continue;
        // Both kinds hold the mask and the account in the same places.
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        ACCESS_MASK mask = allowed->Mask;
        ::MapGenericMask(&mask, &mapping);
        // The SID is stored inside the entry, beginning at SidStart, so this pointer is valid only
        // while the descriptor is.
        PSID account = &allowed->SidStart;
        if ((mask & sought) && !Trusted(account, runningAccount))
            return AccountText(account) +
                   (reach == Reach::Object ? L" may change it" : L" may take away or replace what it holds");
    }
    return {};
}

std::wstring FolderAbove(const std::wstring& path)
{
    const size_t rootLength = RootLength(path);
    // The root has nothing above it, and this empty result is what ends the walks in
    // OthersCanChange.
    if (rootLength == 0 || rootLength >= path.size())
        return {};
    // "C:\A\b.dll" gives "C:\A". For that the last backslash is at 2, below the root length 3, so
    // the result is "C:\" with its backslash kept.
    const size_t backslash = path.find_last_of(L'\\');
    if (backslash == std::wstring::npos || backslash < rootLength)
        return path.substr(0, rootLength);
    return path.substr(0, backslash);
}

std::wstring OthersCanChange(const std::wstring& path, const std::wstring& program)
{
    // Must outlive the walk, as Sid() points into it.
    const ProcessAccount account;
    std::wstring place = path;
    const size_t rootLength = RootLength(place);
    // With a trailing backslash left on, FolderAbove would return the same folder again instead of
    // its parent. The root keeps its own.
    while (place.size() > rootLength && place.back() == L'\\')
        place.pop_back();
    // What is not there yet may be made by whoever may change the first folder that is.
    DWORD attributes = ::GetFileAttributesW(place.c_str());
    DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
    // Only "not found" leads upwards. Any other error, such as denied access, stops here and lets
    // Judged report the place as unreadable.
    while ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && !FolderAbove(place).empty())
    {
        place = FolderAbove(place);
        attributes = ::GetFileAttributesW(place.c_str());
        error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
    }
    // A file is as open to change as the folder that holds it.
    bool holderToo = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    Reach reach = Reach::Object;
    for (; !place.empty(); place = FolderAbove(place))
    {
        const std::wstring reason = Judged(place, account.Sid(), reach, program);
        if (!reason.empty())
            return place + L": " + reason;
        if (holderToo)
            holderToo = false;
        else
            reach = Reach::Above;
    }
    return {};
}
