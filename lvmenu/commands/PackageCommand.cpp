#include "commands/PackageCommand.h"

#include "installation/InstalledPackage.h"
#include "installation/PackageStatus.h"
#include "packageregistration/PackageRegistration.h"
#include "console/CommandLine.h"

namespace
{
constexpr PackageCaller kCaller = {L"lvmenu", L"lvmenu package"};

int Status(const PackageReport& report, const PackageRequest& request, const WindowsVersion& windows)
{
    // Which kind of installation this lvmenu belongs to is the installer's record, which
    // doctor reads; status advises the per-machine registration.
    const PackageState state = CheckPackageState(request.locations, windows, false, RepairAdvice(false));
    std::wstring text = L"lvmenu package status: " + state.summary + L"\n" + state.details;
    if (!state.fix.empty())
        text += L"  fix: " + state.fix + L"\n";
    report.Say(text);
    return StatusExitCode(state.verdict);
}
}

int RunPackageCommand(const std::vector<std::wstring>& arguments)
{
    PackageRequest request;
    std::wstring problem;
    if (!ParsePackageRequest(arguments, true, request, problem))
        return UsageError(L"package", problem);
    return RunPackageRequest(kCaller, arguments, request, Status);
}
