// lvmenu: what will the Lorvane menu show for these items, and why not that entry?
#include <windows.h>

#include <string>
#include <vector>

#include "Console.h"
#include "check/CheckCommand.h"

namespace
{
constexpr wchar_t kUsage[] =
    L"usage:\n"
    L"  lvmenu check FILE\n";
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
    {
        WriteError(kUsage);
        return 2;
    }
    const std::wstring command = argv[1];
    const std::vector<std::wstring> arguments(argv + 2, argv + argc);
    if (command == L"check")
        return RunCheckCommand(arguments);
    WriteError(kUsage);
    return 2;
}
