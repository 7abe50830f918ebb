// lvmenu's command line as users type it: help words, the version, wrong words named,
// "--", long paths and a DLL of the other architecture. Each case: what lands on
// standard output and on standard error, and the exit status.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "lvmenu/LvmenuRun.h"
#include "shellhost/TempFolder.h"
#include "support/CaseBuilder.h"
#include "win/FileBytes.h"
#include "win/Text.h"
#include "win/WholePath.h"

namespace
{
// Runs lvmenu once for each row of a table and compares its exit status and its two output streams
// separately. Line starts a row as a silent success, and the chained calls each change one
// expectation, so a row states only what differs. The folders and files are made before the table,
// since rows contain their paths, and they have to last until the loop has run. A second test
// holds the README's usage block against the text that --help prints.
struct CommandLineCase : CaseBuilder<CommandLineCase>
{
    const char* what = "";
    std::vector<std::wstring> arguments;
    DWORD exitCode = 0;
    std::wstring output; // the start of standard output; empty: nothing at all
    std::wstring errors; // a part of standard error; empty: nothing at all

    CommandLineCase& ExitsWith(DWORD code) { return Set(&CommandLineCase::exitCode, code); }
    CommandLineCase& PrintsFirst(std::wstring start) { return Set(&CommandLineCase::output, std::move(start)); }
    CommandLineCase& Complains(std::wstring part) { return Set(&CommandLineCase::errors, std::move(part)); }
};

// lvmenu run with the arguments exits with 0 and prints nothing, unless the case says
// otherwise.
CommandLineCase Line(const char* what, std::vector<std::wstring> arguments)
{
    // The calls work on a temporary and hand back a reference to it; returning by value copies the
    // case before that temporary is gone. The rows of the table below are copied in the same way.
    return CommandLineCase{}.Set(&CommandLineCase::what, what).Set(&CommandLineCase::arguments, std::move(arguments));
}

const wchar_t* OwnMachine()
{
    // The pointer size is that of the test program, so the expected text is right only when lvmenu
    // is built for the same architecture.
    return sizeof(void*) == 8 ? L"64-bit (x64)" : L"32-bit (x86)";
}

// A folder path of at least `length` characters below a temporary folder, with files,
// taken down again from the deepest folder up: the temporary folder's own removal
// (SHFileOperation) is not made for paths beyond MAX_PATH.
class DeepFolder
{
public:
    // Appends levels of 41 characters, a backslash and 40 letters, until the path is long enough.
    // From a folder path of 60 characters and a length of 300, five levels reach 265 and the sixth
    // ends at 306. AddFile needs at least one level, so the length must be greater than that of
    // the temporary folder's path.
    DeepFolder(const TempFolder& folder, size_t length)
    {
        std::wstring path = folder.Path();
        while (path.size() < length)
        {
            // Forty letters keep each name well below the 255 characters that a single path
            // component may have, a limit that the extended-length form does not lift.
            path += L"\\" + std::wstring(40, L'd');
            folders_.push_back(path);
        }
        CreateFolders(path);
    }
    // Files go before folders, because RemoveDirectoryW refuses a folder that still has content.
    // The extended-length form of the paths lets both calls reach beyond MAX_PATH.
    ~DeepFolder()
    {
        for (const std::wstring& file : files_)
            ::DeleteFileW(ExtendedLengthPath(file).c_str());
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            ::RemoveDirectoryW(ExtendedLengthPath(*folder).c_str());
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // Writes into the deepest folder, the last one recorded, and returns the full path in its
    // ordinary form, which is what the cases pass to lvmenu.
    std::wstring AddFile(const std::wstring& name, const std::string& bytes)
    {
        // Recorded before it is written, so that the destructor tries to delete the file whatever
        // becomes of the write.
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
    // In a PE file the value at 0x3C is the offset of the four-byte PE signature, and the machine
    // field follows directly after that signature. With an offset of 0x100 the field is at 0x104.
    // Nothing checks the bytes, so the source has to be a complete PE image.
    const DWORD header = *reinterpret_cast<const DWORD*>(&bytes[0x3C]);
    // Only this field changes; the rest of the image stays that of the test's own architecture.
    const WORD other = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
    *reinterpret_cast<WORD*>(&bytes[header + 4]) = other;
    return folder.AddFile(L"other\\LVShellExt.dll", bytes);
}

TEST(LvmenuCommandLine, EachLineGivesItsStreamsAndStatus)
{
    TempFolder folder;
    // Declared after the temporary folder and so destroyed before it, which empties the long paths
    // before the temporary folder removes itself.
    DeepFolder deep(folder, 300);
    const std::wstring longFile = deep.AddFile(L"a.txt", "a");
    // The content is well-formed XML, so the length of the path is what the case puts to the test.
    const std::wstring longDefinition = deep.AddFile(L"ShellMenu.xml", "<menu/>");
    const std::wstring item = folder.AddFile(L"a.txt", "a");
    const std::wstring otherDll = OtherMachineDll(folder);
    const std::wstring otherBitness = sizeof(void*) == 8 ? L"32-bit" : L"64-bit";
    // Neither the menu nor its item is closed, so the parser has to reject the draft.
    const std::wstring broken = folder.AddFile(L"Broken.xml", "<menu>\n  <menuItem><name>Broken</name>\n");

    // Help that was asked for is expected on standard output with status 0, and usage after a
    // mistake on standard error with status 2. Status 2 also stands for a definition file that
    // check cannot read, and status 1 for a handler, a draft or a selected file that stops show or
    // pick. A row without Complains demands an empty standard error, and one without PrintsFirst
    // an empty standard output.
    const CommandLineCase cases[] = {
        Line("--help", {L"--help"}).PrintsFirst(L"usage:\n  lvmenu doctor\n"),
        Line("-h", {L"-h"}).PrintsFirst(L"usage:\n  lvmenu doctor\n"),
        Line("/?", {L"/?"}).PrintsFirst(L"usage:\n  lvmenu doctor\n"),
        Line("-?", {L"-?"}).PrintsFirst(L"usage:\n  lvmenu doctor\n"),
        Line("help", {L"help"}).PrintsFirst(L"usage:\n  lvmenu doctor\n"),
        Line("help COMMAND", {L"help", L"check"}).PrintsFirst(L"usage: lvmenu check [--strict] [--] FILE\n"),
        Line("help of help", {L"help", L"help"}).PrintsFirst(L"usage: lvmenu help [COMMAND]"),
        Line("help --help", {L"help", L"--help"}).PrintsFirst(L"usage: lvmenu help [COMMAND]"),
        Line("check -?", {L"check", L"-?"}).PrintsFirst(L"usage: lvmenu check [--strict] [--] FILE\n"),
        Line("help of an unknown command", {L"help", L"frob"})
            .ExitsWith(2)
            .Complains(L"lvmenu help: unknown command frob\nusage:\n"),
        Line("no command", {}).ExitsWith(2).Complains(L"usage:\n  lvmenu doctor\n"),
        Line("show --help", {L"show", L"--help"}).PrintsFirst(L"usage: lvmenu show [--dll FILE] [--file DRAFT.xml]"),
        Line("pick -h after other words", {L"pick", L"0", L"x", L"-h"}).PrintsFirst(L"usage: lvmenu pick "),
        Line("check /?", {L"check", L"/?"}).PrintsFirst(L"usage: lvmenu check [--strict] [--] FILE\n"),
        Line("doctor --help", {L"doctor", L"--help"}).PrintsFirst(L"usage: lvmenu doctor\n"),
        Line("--version", {L"--version"})
            .PrintsFirst(std::wstring(L"lvmenu " LV_VERSION_TEXT L", ") + OwnMachine() + L"\n"),
        Line("--version with an argument", {L"--version", L"extra"})
            .ExitsWith(2)
            .Complains(L"lvmenu --version: unexpected argument extra\nusage: lvmenu --version\n"),
        Line("--version --help", {L"--version", L"--help"}).PrintsFirst(L"usage: lvmenu --version\n"),
        Line("an unknown command", {L"frob"}).ExitsWith(2).Complains(L"lvmenu: unknown command frob\nusage:\n"),
        Line("an unknown option", {L"--frob"}).ExitsWith(2).Complains(L"lvmenu: unknown option --frob\nusage:\n"),
        Line("a Windows program's switch", {L"/frob"})
            .ExitsWith(2)
            .Complains(L"lvmenu: unknown option /frob\nusage:\n"),
        Line("an unknown option of show", {L"show", L"--frob", item})
            .ExitsWith(2)
            .Complains(L"lvmenu show: unknown option --frob\nusage: lvmenu show "),
        Line("an unknown option of check", {L"check", L"-x", item})
            .ExitsWith(2)
            .Complains(L"lvmenu check: unknown option -x\nusage: lvmenu check "),
        Line("an argument to doctor", {L"doctor", L"now"})
            .ExitsWith(2)
            .Complains(L"lvmenu doctor: unexpected argument now\n"),
        Line("an option that package status does not take", {L"package", L"status", L"--all-users"})
            .ExitsWith(2)
            .Complains(L"lvmenu package: unknown option --all-users for status\nusage: lvmenu package "),
        Line("a value missing", {L"show", L"--dll"}).ExitsWith(2).Complains(L"lvmenu show: --dll needs a value\n"),
        Line("a draft that does not load", {L"show", L"--file", broken, item})
            .ExitsWith(1)
            .Complains(L"lvmenu show: the draft " + broken +
                       L" does not load: not well-formed, or unreadable: the parser says "),
        Line("a draft that does not load, picked", {L"pick", L"--file", broken, L"0", item})
            .ExitsWith(1)
            .Complains(L"lvmenu pick: the draft " + broken + L" does not load: "),
        Line("-- makes --help a file name", {L"check", L"--", L"--help"})
            .ExitsWith(2)
            .Complains(L"lvmenu check: cannot read --help: "),
        Line("-- before a path that starts with a dash", {L"show", L"--", L"-item"})
            .ExitsWith(1)
            .Complains(L"the handler could not be activated"),
        Line("a definition file beyond MAX_PATH", {L"check", longDefinition})
            .ExitsWith(2)
            .Complains(L" characters long, and lvmenu check, like the handler, reads definition files by paths shorter "
                       L"than MAX_PATH (260 characters)"),
        Line("a selected file beyond MAX_PATH", WithDll({L"show", longFile}))
            .ExitsWith(1)
            .PrintsFirst(L"Handler: ")
            .Complains(L" characters long: the shell names items by paths shorter than MAX_PATH (260 characters)"),
        Line("a DLL of the other architecture", {L"show", L"--dll", otherDll, item})
            .ExitsWith(1)
            .Complains(L"is " + otherBitness + L" (" + (sizeof(void*) == 8 ? L"x86" : L"x64") +
                       L"), and this lvmenu is " + OwnMachine() + L": run the " + otherBitness + L" lvmenu instead\n"),
    };
    for (const CommandLineCase& c : cases)
    {
        // The rows share the assertions below, so a failure could not be told apart without the
        // row's name.
        SCOPED_TRACE(c.what);
        const SeparateRun run = LvmenuSeparately(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode);
        // An empty expectation needs its own branch here and for standard error: searching for an
        // empty string succeeds at position 0 in any text, so the search alone would accept
        // whatever was printed.
        if (c.output.empty())
        {
            EXPECT_EQ(L"", run.output);
        }
        else
        {
            // Position 0 means that the output begins with the expected text; what follows it is
            // free.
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
        // Checked for each row, with or without an expected complaint: Windows' system messages
        // can contain inserts such as %1, which must be filled in before the user sees them.
        EXPECT_EQ(std::wstring::npos, run.errors.find(L"%1")) << "a system message with its placeholder";
    }
}

// README.md's usage of lvmenu is the indented block whose first line is "usage:": the
// text that lvmenu --help prints, each line indented by four spaces.
TEST(LvmenuCommandLine, TheReadmeShowsTheUsageThatHelpPrints)
{
    const std::vector<std::wstring> readme = Lines(FromUtf8(ReadFileBytes(LV_README)));
    // The whole line has to match, indentation included.
    const auto start = std::find(readme.begin(), readme.end(), L"    usage:");
    ASSERT_TRUE(start != readme.end()) << "README.md has no line \"    usage:\"";
    std::vector<std::wstring> block;
    // The block ends at the first line that is not indented by four spaces, and an empty line ends
    // it too. The usage text can therefore have no empty line in the README without failing the
    // comparison.
    for (auto line = start; line != readme.end() && line->compare(0, 4, L"    ") == 0; ++line)
        block.push_back(line->substr(4));

    const SeparateRun help = LvmenuSeparately({L"--help"});
    // Fatal, so that a run that failed is reported as such and not as a difference between two
    // texts.
    ASSERT_EQ(0u, help.exitCode);
    EXPECT_EQ(Lines(help.output), block);
}
}
