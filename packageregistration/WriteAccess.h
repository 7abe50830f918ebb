#pragma once

#include <windows.h>

#include <string>

// Whether an account that the program does not trust can change the files that the
// program, run as the system, reads or writes: a planted file or link there would make
// the system run, read or write what that account chose. Trusted are the system,
// Administrators, TrustedInstaller and the account the program runs as, which gains
// nothing by planting files for itself; CREATOR OWNER and OWNER RIGHTS grant nothing
// beyond the owner's rights, and an owner must be trusted itself. Deny entries are not
// weighed: an allow entry for another account is refused whatever else the list holds.

// What is looked for in an access list.
enum class Reach
{
    Object, // changing the file or folder itself: writing, adding or removing entries,
            // deleting it, changing its access list or its owner
    Above,  // taking away or replacing what a folder holds further down: removing its
            // entries, deleting it, or giving oneself those rights
};

// The first account of the descriptor, beside the trusted ones and runningAccount,
// that the descriptor lets reach that far, as "Users (S-1-5-32-545) may change it";
// empty when there is none.
std::wstring UntrustedAccess(PSECURITY_DESCRIPTOR descriptor, PSID runningAccount, Reach reach);

// Empty when no untrusted account can change the file or folder at the path: neither
// the object, nor (for a file) the folder that holds it, nor any folder above that
// could let it be replaced, and none of them is a link; for a path that is not there,
// the first folder above it that is stands for it. Else the place and why, as
// "C:\Tools: Authenticated Users (S-1-5-11) may change it". `program` names the program
// in a reason, as "which lvpackage does not follow here".
std::wstring OthersCanChange(const std::wstring& path, const std::wstring& program);

// The folder that holds the path ("C:\" for "C:\a"); empty for a root.
std::wstring FolderAbove(const std::wstring& path);
