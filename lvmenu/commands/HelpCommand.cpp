#include "commands/HelpCommand.h"

#include "commands/Subcommands.h"
#include "console/CommandLine.h"
#include "console/Console.h"

int RunHelpCommand(const std::vector<std::wstring>& arguments)
{
    if (arguments.empty())
    {
        WriteOut(ProgramUsage());
        return 0;
    }
    // "lvmenu help --help" asks for help's own.
    const std::wstring usage = CommandUsage(IsHelpWord(arguments[0]) ? std::wstring(kHelpWord) : arguments[0]);
    if (usage.empty())
    {
        WriteError(L"lvmenu help: unknown command " + arguments[0] + L"\n" + ProgramUsage());
        return kUsageStatus;
    }
    if (arguments.size() > 1)
        return UsageError(kHelpWord, L"unexpected argument " + arguments[1]);
    WriteOut(usage);
    return 0;
}
