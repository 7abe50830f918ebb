// lvmenu's command line as users type it: help words, the version, wrong words named,
// "--", long paths and a DLL of the other architecture. Each case: what lands on
// standard output and on standard error, and the exit status.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Version.h"
#include "lvmenu/LvmenuRun.h"
#include "shellhost/TempFolder.h"
#include "win/WholePath.h"

namespace
{
struct CommandLineCase
{
    const char* what;
    std::vector<std::wstring> arguments;
    DWORD exitCode;
    std::wstring output; // the start of standard output; empty: nothing at all
    std::wstring errors; // a part of standard error; empty: nothing at all
};

const wchar_t* OwnMachine()
{
    return sizeof(void*) == 8 ? L"64-bit (x64)" : L"32-bit (x86)";
}

// A folder path of at least `length` characters below a temporary folder, with files,
// taken down again from the deepest folder up: the temporary folder's own removal
// (SHFileOperation) is not made for paths beyond MAX_PATH.
class DeepFolder
{
public:
    DeepFolder(const TempFolder& folder, size_t length)
    {
        std::wstring path = folder.Path();
        while (path.size() < length)
        {
            path += L"\\" + std::wstring(40, L'd');
            folders_.push_back(path);
        }
        CreateFolders(path);
    }
    ~DeepFolder()
    {
        for (const std::wstring& file : files_)
            ::DeleteFileW(ExtendedLengthPath(file).c_str());
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            ::RemoveDirectoryW(ExtendedLengthPath(*folder).c_str());
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    std::wstring AddFile(const std::wstring& name, const std::string& bytes)
    {
        files_.push_back(folders_.back() + L"\\" + name);
        WriteFileBytes(files_.back(), bytes);
        return files_.back();
    }

private:
    std::vector<std::wstring> folders_;
    std::vector<std::wstring> files_;
};

// The built DLL with the machine of the other architecture in its header: what a
// loader of this architecture refuses as a bad EXE format.
std::wstring OtherMachineDll(const TempFolder& folder)
{
    std::string bytes = ReadFileBytes(ServerDllFullPath());
    const DWORD header = *reinterpret_cast<const DWORD*>(&bytes[0x3C]);
    const WORD other = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
    *reinterpret_cast<WORD*>(&bytes[header + 4]) = other;
    return folder.AddFile(L"other\\LVShellExt.dll", bytes);
}

TEST(LvmenuCommandLine, EachLineGivesItsStreamsAndStatus)
{
    TempFolder folder;
    DeepFolder deep(folder, 300);
    const std::wstring longFile = deep.AddFile(L"a.txt", "a");
    const std::wstring longDefinition = deep.AddFile(L"ShellMenu.xml", "<menu/>");
    const std::wstring item = folder.AddFile(L"a.txt", "a");
    const std::wstring otherDll = OtherMachineDll(folder);
    const std::wstring otherBitness = sizeof(void*) == 8 ? L"32-bit" : L"64-bit";
    const std::wstring broken = folder.AddFile(L"Broken.xml", "<menu>\n  <menuItem><name>Broken</name>\n");

    const CommandLineCase cases[] = {
        {"--help", {L"--help"}, 0, L"usage:\n  lvmenu doctor\n", L""},
        {"-h", {L"-h"}, 0, L"usage:\n  lvmenu doctor\n", L""},
        {"/?", {L"/?"}, 0, L"usage:\n  lvmenu doctor\n", L""},
        {"-?", {L"-?"}, 0, L"usage:\n  lvmenu doctor\n", L""},
        {"help", {L"help"}, 0, L"usage:\n  lvmenu doctor\n", L""},
        {"help COMMAND", {L"help", L"check"}, 0, L"usage: lvmenu check [--strict] [--] FILE\n", L""},
        {"help of help", {L"help", L"help"}, 0, L"usage: lvmenu help [COMMAND]", L""},
        {"help --help", {L"help", L"--help"}, 0, L"usage: lvmenu help [COMMAND]", L""},
        {"check -?", {L"check", L"-?"}, 0, L"usage: lvmenu check [--strict] [--] FILE\n", L""},
        {"help of an unknown command", {L"help", L"frob"}, 2, L"", L"lvmenu help: unknown command frob\nusage:\n"},
        {"no command", {}, 2, L"", L"usage:\n  lvmenu doctor\n"},
        {"show --help", {L"show", L"--help"}, 0, L"usage: lvmenu show [--dll FILE] [--file DRAFT.xml]", L""},
        {"pick -h after other words", {L"pick", L"0", L"x", L"-h"}, 0, L"usage: lvmenu pick ", L""},
        {"check /?", {L"check", L"/?"}, 0, L"usage: lvmenu check [--strict] [--] FILE\n", L""},
        {"doctor --help", {L"doctor", L"--help"}, 0, L"usage: lvmenu doctor\n", L""},
        {"--version", {L"--version"}, 0, std::wstring(L"lvmenu " LV_VERSION_TEXT L", ") + OwnMachine() + L"\n", L""},
        {"--version with an argument", {L"--version", L"extra"}, 2, L"",
         L"lvmenu --version: unexpected argument extra\nusage: lvmenu --version\n"},
        {"--version --help", {L"--version", L"--help"}, 0, L"usage: lvmenu --version\n", L""},
        {"an unknown command", {L"frob"}, 2, L"", L"lvmenu: unknown command frob\nusage:\n"},
        {"an unknown option", {L"--frob"}, 2, L"", L"lvmenu: unknown option --frob\nusage:\n"},
        {"a Windows program's switch", {L"/frob"}, 2, L"", L"lvmenu: unknown option /frob\nusage:\n"},
        {"an unknown option of show", {L"show", L"--frob", item}, 2, L"",
         L"lvmenu show: unknown option --frob\nusage: lvmenu show "},
        {"an unknown option of check", {L"check", L"-x", item}, 2, L"",
         L"lvmenu check: unknown option -x\nusage: lvmenu check "},
        {"an argument to doctor", {L"doctor", L"now"}, 2, L"", L"lvmenu doctor: unexpected argument now\n"},
        {"a value missing", {L"show", L"--dll"}, 2, L"", L"lvmenu show: --dll needs a value\n"},
        {"a draft that does not load", {L"show", L"--file", broken, item}, 1, L"",
         L"lvmenu show: the draft " + broken + L" does not load: not well-formed, or unreadable: the parser says "},
        {"a draft that does not load, picked", {L"pick", L"--file", broken, L"0", item}, 1, L"",
         L"lvmenu pick: the draft " + broken + L" does not load: "},
        {"-- makes --help a file name", {L"check", L"--", L"--help"}, 2, L"", L"lvmenu check: cannot read --help: "},
        {"-- before a path that starts with a dash", {L"show", L"--", L"-item"}, 1, L"",
         L"the handler could not be activated"},
        {"a definition file beyond MAX_PATH", {L"check", longDefinition}, 2, L"",
         L" characters long, and lvmenu check, like the handler, reads definition files by paths shorter than "
         L"MAX_PATH (260 characters)"},
        {"a selected file beyond MAX_PATH", WithDll({L"show", longFile}), 1, L"Handler: ",
         L" characters long: the shell names items by paths shorter than MAX_PATH (260 characters)"},
        {"a DLL of the other architecture", {L"show", L"--dll", otherDll, item}, 1, L"",
         L"is " + otherBitness + L" (" + (sizeof(void*) == 8 ? L"x86" : L"x64") + L"), and this lvmenu is " +
             OwnMachine() + L": run the " + otherBitness + L" lvmenu instead\n"},
    };
    for (const CommandLineCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SeparateRun run = LvmenuSeparately(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode);
        if (c.output.empty())
        {
            EXPECT_EQ(L"", run.output);
        }
        else
        {
            EXPECT_EQ(0u, run.output.find(c.output)) << run.output;
        }
        if (c.errors.empty())
        {
            EXPECT_EQ(L"", run.errors);
        }
        else
        {
            EXPECT_NE(std::wstring::npos, run.errors.find(c.errors)) << run.errors;
        }
        EXPECT_EQ(std::wstring::npos, run.errors.find(L"%1")) << "a system message with its placeholder";
    }
}
}
