#include "commands/Subcommands.h"

#include "commands/CheckCommand.h"
#include "commands/DoctorCommand.h"
#include "commands/PackageCommand.h"
#include "commands/PickCommand.h"
#include "commands/ShowCommand.h"

namespace
{
const LvmenuCommand kCommands[] = {
    {L"doctor", RunDoctorCommand, true, L"lvmenu doctor",
     L"why there is no Lorvane entry at all: checks the registration, the shell entries, the DLL,\n"
     L"the installation and the definition file in the order the shell meets them; each line is OK\n"
     L"or the problem with the command that fixes it. Exit status 0 when all hold, 1 otherwise"},
    {L"show", RunShowCommand, true, L"lvmenu show [--dll FILE] [--file DRAFT.xml] [--first-id N] [--explain] [--] PATH...",
     L"the handler's menu for these items, and the definition file it came from;\n"
     L"--explain says why each entry that is not in the menu was left out;\n"
     L"--file shows the menu of a draft definition file, judged by lvmenu's copy of the rules\n"
     L"instead of the DLL; nothing is written for it"},
    {L"pick", RunPickCommand, true, L"lvmenu pick [--dll FILE] [--file DRAFT.xml] [--first-id N] [--] OFFSET PATH...",
     L"builds the menu and runs the item at that command offset as the handler does, with no box:\n"
     L"prints the command line Lorvane.exe is started with and the file list, or why nothing started.\n"
     L"Exit status 1 when nothing could be started"},
    {L"check", RunCheckCommand, false, L"lvmenu check [--strict] [--] FILE",
     L"lints a definition file. Exit status 0 when it finds no error, 1 when it does, 2 when it\n"
     L"cannot check the file; --strict fails on warnings too, for deployment guards"},
    // The Windows Runtime's apartment rather than the shell's.
    {L"package", RunPackageCommand, false,
     L"lvmenu package register|unregister|status [--all-users] [--package FILE] [--external FOLDER] [--log FILE]",
     L"the Windows 11 package that puts the Lorvane entry in the first context menu: register it\n"
     L"for this user, or with --all-users stage and provision it for every user (as administrator);\n"
     L"unregister takes it back; status says whether it is registered and where it points.\n"
     L"--package and --external default to this installation's .msix and folder; --log appends what\n"
     L"lvmenu says to FILE, for an installer that has no console. Below Windows 11\n"
     L"register and unregister do nothing. status exits 0 when registered and in order, 1 when not,\n"
     L"3 on a Windows older than Windows 11 or without the package manager or the Windows Runtime;\n"
     L"register and unregister exit 3 too where the Windows Runtime is missing"},
};

std::wstring Indented(const wchar_t* text)
{
    std::wstring indented = L"      ";
    for (const wchar_t* c = text; *c; ++c)
    {
        indented += *c;
        if (*c == L'\n')
            indented += L"      ";
    }
    return indented + L"\n";
}
}

const LvmenuCommand* FindLvmenuCommand(const std::wstring& name)
{
    for (const LvmenuCommand& command : kCommands)
    {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

namespace
{
// The program's own words, which run no command of the table.
struct ProgramWord
{
    const wchar_t* name;
    const wchar_t* synopsis;
    const wchar_t* description;
};

const ProgramWord kProgramWords[] = {
    {kVersionWord, L"lvmenu --version",
     L"lvmenu's version, and the version and architecture of the DLL it would load"},
    {kHelpWord, L"lvmenu help [COMMAND], lvmenu --help, lvmenu COMMAND --help (or -h, -?, /?)",
     L"the usage of every command, or of one"},
};

std::wstring UsageLines(const wchar_t* synopsis, const wchar_t* description)
{
    return std::wstring(synopsis) + L"\n" + Indented(description);
}
}

std::wstring CommandUsage(const std::wstring& command)
{
    if (const LvmenuCommand* found = FindLvmenuCommand(command))
        return L"usage: " + UsageLines(found->synopsis, found->description);
    for (const ProgramWord& word : kProgramWords)
    {
        if (command == word.name)
            return L"usage: " + UsageLines(word.synopsis, word.description);
    }
    return {};
}

std::wstring ProgramUsage()
{
    std::wstring usage = L"usage:\n";
    for (const LvmenuCommand& command : kCommands)
        usage += L"  " + UsageLines(command.synopsis, command.description);
    for (const ProgramWord& word : kProgramWords)
        usage += L"  " + UsageLines(word.synopsis, word.description);
    return usage + L"Without --dll the handler is activated through COM, as the shell does.\n"
                   L"Use the lvmenu of the Explorer in question: on 64-bit Windows the 64-bit one.\n";
}
