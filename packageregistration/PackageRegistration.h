#pragma once

#include <string>
#include <vector>

#include "PackageLocations.h"
#include "WindowsVersion.h"
#include "win/Win32Handles.h"

// Registering the sparse package and taking it back, as the MSI's custom actions
// (lvpackage) and `lvmenu package` ask for it: the request, what is said and logged,
// and the package manager's calls in their order.

// The program that runs a request, as what it says names it.
struct PackageCaller
{
    const wchar_t* program; // "lvpackage", "lvmenu": the one whose folder and files are judged
    const wchar_t* command; // "lvpackage", "lvmenu package": what each line it says starts with
};

enum class PackageAction
{
    Register,
    Unregister,
    Status, // lvmenu's report, which changes nothing
};

struct PackageRequest
{
    PackageAction action = PackageAction::Status;
    bool allUsers = false;
    PackageLocations locations;
    std::wstring log; // --log: where an installer keeps what the program said
};

// The exit status where there is nothing to register with: a Windows without the
// Windows Runtime, or without the package manager.
inline constexpr int kNothingToRegisterWith = 3;

// "register [--all-users] [--package FILE] [--external FOLDER] [--log FILE]", "unregister
// [--all-users] [--package FILE] [--log FILE]" and, where `withStatus`, "status [--package
// FILE] [--log FILE]". The locations default to the installation's. False, with the
// problem, for a line that cannot be run.
bool ParsePackageRequest(const std::vector<std::wstring>& arguments, bool withStatus, PackageRequest& request,
                         std::wstring& problem);

// What one request says: each text on the console and, with the time, in the log it
// names, as an installer's custom action has no console to show it on.
class PackageReport
{
public:
    // Opens the log, saying why where it is refused, and records the command line there.
    PackageReport(const PackageCaller& caller, const PackageRequest& request,
                  const std::vector<std::wstring>& arguments);

    const PackageCaller& Caller() const { return caller_; }

    // On standard output.
    void Say(const std::wstring& text) const;

    // "COMMAND: text" on standard error; the exit status for it, 1.
    int Problem(const std::wstring& text) const;

private:
    void AppendToLog(const std::wstring& text) const;

    PackageCaller caller_;
    FileHandle logFile_;
};

// What the caller reports for `status`, in the Windows Runtime's apartment: its exit
// status.
using PackageStatusReport = int (*)(const PackageReport& report, const PackageRequest& request,
                                    const WindowsVersion& windows);

// Runs the request given by `arguments` and returns the exit status. Below Windows 11
// register and unregister do nothing (0); without the Windows Runtime every action ends
// with kNothingToRegisterWith; register and unregister end with 0 when done and 1 when
// they failed, status with what `status` returns (null for a request parsed without
// status).
int RunPackageRequest(const PackageCaller& caller, const std::vector<std::wstring>& arguments,
                      const PackageRequest& request, PackageStatusReport status);
