#include "check/CheckCommand.h"

#include "Console.h"

int RunCheckCommand(const std::vector<std::wstring>& arguments)
{
    if (arguments.size() != 1)
    {
        WriteError(L"usage: lvmenu check FILE\n");
        return 2;
    }
    WriteError(L"lvmenu check: not built yet\n");
    return 2;
}
