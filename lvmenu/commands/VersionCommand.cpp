#include "commands/VersionCommand.h"

#include "Version.h"
#include "commands/Subcommands.h"
#include "installation/ClassRegistration.h"
#include "installation/ModuleFile.h"
#include "console/CommandLine.h"
#include "console/Console.h"

int RunVersionCommand(const std::vector<std::wstring>& arguments)
{
    if (!arguments.empty())
        return UsageError(kVersionWord, L"unexpected argument " + arguments[0]);
    std::wstring text = L"lvmenu " LV_VERSION_TEXT L", " + MachineText(OwnMachine()) + L"\n";
    const std::wstring server = ReadClassRegistration().Effective();
    if (server.empty())
    {
        WriteOut(text + L"LVShellExt.dll: none registered in this lvmenu's registry view\n");
        return 0;
    }
    const ModuleFile dll = ReadModuleFile(server);
    text += L"LVShellExt.dll: " + server + L"\n  ";
    if (!dll.exists)
        text += L"registered, but the file is missing";
    else
        text += L"file version " + (dll.version.empty() ? std::wstring(L"unknown") : dll.version) + L", " +
                MachineText(dll.machine);
    WriteOut(text + L"\n");
    return 0;
}
