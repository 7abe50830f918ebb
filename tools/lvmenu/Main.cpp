// lvmenu: what will the Lorvane menu show for these items, and why not that entry?
#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "Console.h"
#include "PickCommand.h"
#include "ShowCommand.h"
#include "check/CheckCommand.h"
#include "win/ComApartment.h"

namespace
{
constexpr wchar_t kUsage[] =
    L"usage:\n"
    L"  lvmenu show [--dll FILE] [--first-id N] [--explain] PATH...\n"
    L"      the handler's menu for these items, and the definition file it came from;\n"
    L"      --explain says why each entry that is not in the menu was left out\n"
    L"  lvmenu pick [--dll FILE] [--first-id N] OFFSET PATH...\n"
    L"      builds the menu and invokes the item at that command offset\n"
    L"  lvmenu check FILE\n"
    L"      lints a definition file\n"
    L"Without --dll the handler is activated through COM, as the shell does.\n";

int Dispatch(const std::wstring& command, const std::vector<std::wstring>& arguments)
{
    if (command == L"check")
        return RunCheckCommand(arguments);

    // The shell calls its handlers from a single-threaded apartment; so does lvmenu.
    const ComApartment apartment(ComApartment::Kind::Ole);
    if (FAILED(apartment.Result()))
    {
        WriteError(L"lvmenu: OleInitialize failed\n");
        return 1;
    }
    if (command == L"show")
        return RunShowCommand(arguments);
    if (command == L"pick")
        return RunPickCommand(arguments);
    WriteError(kUsage);
    return 2;
}
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
    {
        WriteError(kUsage);
        return 2;
    }
    try
    {
        return Dispatch(argv[1], std::vector<std::wstring>(argv + 2, argv + argc));
    }
    catch (const std::bad_alloc&)
    {
        WriteError(L"lvmenu: out of memory\n");
        return 1;
    }
}
