// lvmenu: what will the Lorvane menu show for these items, and why not that entry?
// And when there is no Lorvane entry at all, why not?
#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "commands/HelpCommand.h"
#include "commands/Subcommands.h"
#include "commands/VersionCommand.h"
#include "console/CommandLine.h"
#include "console/Console.h"
#include "console/DllSearch.h"
#include "console/ResultText.h"
#include "win/ComApartment.h"
#include "win/ComError.h"

namespace
{
// The command of the table, in the apartment it asks for.
int RunTableCommand(const LvmenuCommand& command, const std::vector<std::wstring>& arguments)
{
    if (!command.inApartment)
        return command.run(arguments);

    // The shell calls its handlers from a single-threaded apartment; so does lvmenu.
    const ComApartment apartment(ComApartment::Kind::Ole);
    if (FAILED(apartment.Result()))
    {
        WriteError(L"lvmenu: OleInitialize failed\n");
        return 1;
    }
    // Caught here, while the apartment that made the error object is still open.
    try
    {
        return command.run(arguments);
    }
    catch (const ComError& error)
    {
        WriteError(L"lvmenu: a call failed: " + ResultText(error.Error()) + L"\n");
        return 1;
    }
}

// The command's exit status, or kUsageProblem once it has said what is wrong with its line.
int RunCommand(const std::wstring& command, const std::vector<std::wstring>& arguments)
{
    if (command == kHelpWord)
        return RunHelpCommand(arguments);
    const LvmenuCommand* found = FindLvmenuCommand(command);
    if (!found && command != kVersionWord)
    {
        const bool option = IsOptionWord(command) || IsSlashOption(command);
        WriteError(L"lvmenu: unknown " + std::wstring(option ? L"option " : L"command ") + command +
                   L"\n" + ProgramUsage());
        return kUsageStatus;
    }
    if (AsksForHelp(arguments))
    {
        WriteOut(CommandUsage(command));
        return 0;
    }
    return found ? RunTableCommand(*found, arguments) : RunVersionCommand(arguments);
}

int Dispatch(const std::wstring& command, const std::vector<std::wstring>& arguments)
{
    if (IsHelpWord(command))
    {
        WriteOut(ProgramUsage());
        return 0;
    }
    const int status = RunCommand(command, arguments);
    if (status != kUsageProblem)
        return status;
    WriteError(CommandUsage(command));
    return kUsageStatus;
}
}

int wmain(int argc, wchar_t** argv)
{
    LoadDllsFromSystem32Only();
    if (argc < 2)
    {
        WriteError(ProgramUsage());
        return kUsageStatus;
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
