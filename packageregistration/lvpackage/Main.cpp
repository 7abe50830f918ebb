// lvpackage: registers the sparse package that gives Windows 11's first-level entry its
// identity, and takes it back, as the MSI's custom actions run it. lvmenu package does
// the same through the same library, beside its report of how the package stands.
#include <new>
#include <string>
#include <vector>

#include "packageregistration/PackageRegistration.h"
#include "console/CommandLine.h"
#include "console/Console.h"
#include "console/DllSearch.h"

namespace
{
constexpr PackageCaller kCaller = {L"lvpackage", L"lvpackage"};

constexpr wchar_t kUsage[] =
    L"usage: lvpackage register [--all-users] [--package FILE] [--external FOLDER] [--log FILE]\n"
    L"       lvpackage unregister [--all-users] [--package FILE] [--log FILE]\n"
    L"      the Windows 11 package that puts the Lorvane entry in the first context menu, as the\n"
    L"      installer registers it: for this user, or with --all-users staged and provisioned for every\n"
    L"      user (as the system or an administrator); unregister takes it back. --package and --external\n"
    L"      default to this installation's .msix and folder; --log appends what lvpackage says to FILE.\n"
    L"      Below Windows 11 both do nothing; they exit 3 where the Windows Runtime is missing.\n"
    L"      lvmenu package status says how the package stands.\n";
}

int wmain(int argc, wchar_t** argv)
{
    LoadDllsFromSystem32Only();
    try
    {
        const std::vector<std::wstring> arguments(argv + 1, argv + argc);
        if (AsksForHelp(arguments))
        {
            WriteOut(kUsage);
            return 0;
        }
        PackageRequest request;
        std::wstring problem;
        if (!ParsePackageRequest(arguments, false, request, problem))
        {
            WriteError(std::wstring(kCaller.command) + L": " + problem + L"\n" + kUsage);
            return kUsageStatus;
        }
        return RunPackageRequest(kCaller, arguments, request, nullptr);
    }
    catch (const std::bad_alloc&)
    {
        WriteError(L"lvpackage: out of memory\n");
        return 1;
    }
}
