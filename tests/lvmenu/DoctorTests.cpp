// lvmenu doctor in the test prefix: a whole chain from the class to the definition
// file, and one case per broken link, each turning exactly its own line into a
// problem with its fix. The case's links are written straight into the registry of
// this build's view, as an installation writes them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Version.h"
#include "lvmenu/LvmenuRun.h"
#include "shellhost/RegistryView.h"
#include "support/Sandbox.h"
#include "win/Win32Handles.h"

namespace
{
constexpr wchar_t kClsid[] = L"{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}";
constexpr wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}";
constexpr wchar_t kApprovedKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
constexpr const wchar_t* kShellTypes[] = {L"*", L"Directory", L"Drive"};

std::wstring ShellEntryKey(const wchar_t* type)
{
    return std::wstring(L"Software\\Classes\\") + type + L"\\shellex\\ContextMenuHandlers\\Lorvane";
}

void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text)
{
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(root, key.c_str(), name, REG_SZ, text.c_str(),
                                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))))
        << std::string(key.begin(), key.end());
}

struct DoctorLine
{
    std::wstring status; // OK, PROBLEM or --
    std::wstring text;
    std::wstring fix;
};

// "STATUS   topic: text", and below a problem "         fix: command".
std::map<std::wstring, DoctorLine> ParseDoctor(const std::wstring& output)
{
    std::map<std::wstring, DoctorLine> lines;
    std::wstring last;
    for (const std::wstring& line : Lines(output))
    {
        const std::wstring fix = std::wstring(9, L' ') + L"fix: ";
        if (line.compare(0, fix.size(), fix) == 0 && !last.empty())
        {
            lines[last].fix = line.substr(fix.size());
            continue;
        }
        const size_t space = line.find(L' ');
        const size_t colon = line.find(L": ", 9);
        if (line.size() < 10 || space == std::wstring::npos || colon == std::wstring::npos)
            continue;
        last = line.substr(9, colon - 9);
        lines[last] = {line.substr(0, space), line.substr(colon + 2), {}};
    }
    return lines;
}

// The only line that is a problem on a whole chain: a 32-bit lvmenu on 64-bit
// Windows checks the view that Explorer does not load from.
bool ExplorerIsOtherBitness()
{
    return WindowsIs64Bit() && sizeof(void*) == 4;
}

const std::vector<std::wstring>& Topics()
{
    static const std::vector<std::wstring> topics = {
        L"Explorer",        L"Class",          L"DLL file",           L"Architecture",
        L"Shell entry *",   L"Shell entry Directory", L"Shell entry Drive", L"Approved",
        L"Handler",         L"InstallLocation", L"Lorvane.exe",       L"ShellMenu.xml",
        L"Windows 11"};
    return topics;
}

// Every link of the chain, in place while the case lives.
class Chain
{
public:
    Chain()
    {
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kClassKey) + L"\\InprocServer32", nullptr, ServerDllFullPath());
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kClassKey) + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
        for (const wchar_t* type : kShellTypes)
            SetText(HKEY_LOCAL_MACHINE, ShellEntryKey(type), nullptr, kClsid);
        SetText(HKEY_LOCAL_MACHINE, kApprovedKey, kClsid, L"");
        sandbox.SetInstallLocation(sandbox.InstallFolder());
        application = sandbox.Folder().AddFile(L"Program Files\\Lorvane\\Lorvane.exe", "stand-in");
        Sandbox::WriteDefinition(sandbox.RoamingDefinition(),
                                 MenuFile("<menuItem><name>Resize</name><target>resize</target></menuItem>\n"));
    }

    ~Chain()
    {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kApprovedKey, kClsid);
        for (const wchar_t* type : kShellTypes)
            ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, ShellEntryKey(type).c_str());
    }

    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    void SetServer(const std::wstring& path) const
    {
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kClassKey) + L"\\InprocServer32", nullptr, path);
    }

    Sandbox sandbox;
    std::wstring application;
};

// Runs doctor and checks that the lines named are problems whose fix holds `fix`,
// and that every other line is as on a whole chain.
std::map<std::wstring, DoctorLine> ExpectProblems(const std::vector<std::wstring>& broken, const std::wstring& fix)
{
    const ProgramRun run = Lvmenu({L"doctor"});
    const bool whole = broken.empty() && !ExplorerIsOtherBitness();
    EXPECT_EQ(whole ? 0u : 1u, run.exitCode) << run.output;
    std::map<std::wstring, DoctorLine> lines = ParseDoctor(run.output);
    for (const std::wstring& topic : Topics())
    {
        SCOPED_TRACE(std::string(topic.begin(), topic.end()));
        const auto line = lines.find(topic);
        if (line == lines.end())
        {
            ADD_FAILURE() << "no line\n" << run.output;
            continue;
        }
        const bool expected = std::find(broken.begin(), broken.end(), topic) != broken.end() ||
                              (topic == L"Explorer" && ExplorerIsOtherBitness());
        EXPECT_EQ(expected, line->second.status == L"PROBLEM") << run.output;
        if (expected)
        {
            EXPECT_FALSE(line->second.fix.empty()) << run.output;
        }
    }
    for (const std::wstring& topic : broken)
        EXPECT_NE(std::wstring::npos, lines[topic].fix.find(fix)) << lines[topic].fix;
    return lines;
}

// The fix doctor printed, run as the user would type it.
DWORD RunFix(const std::wstring& fix)
{
    std::wstring commandLine = L"cmd.exe /c " + fix;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process))
        return MAXDWORD;
    const KernelHandle processHandle(process.hProcess);
    const KernelHandle threadHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD exitCode = MAXDWORD;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}

std::wstring ViewSwitch()
{
    return sizeof(void*) == 8 ? L"/reg:64" : L"/reg:32";
}

TEST(LvmenuDoctor, AWholeChainHolds)
{
    const Chain chain;
    const std::map<std::wstring, DoctorLine> lines = ExpectProblems({}, L"");
    EXPECT_EQ(L"registered per machine in HKLM\\Software\\Classes (" +
                  std::wstring(sizeof(void*) == 8 ? L"64" : L"32") + L"-bit view): " + ServerDllFullPath(),
              lines.at(L"Class").text);
    EXPECT_EQ(chain.sandbox.RoamingDefinition() +
                  L" is used; lvmenu check: 0 errors, 0 warnings; 1 menu item and 0 separators checked",
              lines.at(L"ShellMenu.xml").text);
    if (ExplorerIsOtherBitness())
    {
        EXPECT_EQ(L"run the 64-bit lvmenu: x64\\bin\\lvmenu.exe doctor in a build, x64\\lvmenu.exe in an installation",
                  lines.at(L"Explorer").fix);
    }

    // --version names the DLL that activation would load.
    const SeparateRun version = LvmenuSeparately({L"--version"});
    EXPECT_NE(std::wstring::npos,
              version.output.find(L"\nLVShellExt.dll: " + ServerDllFullPath() + L"\n  file version " LV_VERSION_TEXT L", " +
                                  (sizeof(void*) == 8 ? L"64-bit (x64)" : L"32-bit (x86)") + L"\n"))
        << version.output;
}

TEST(LvmenuDoctor, EachBrokenLinkIsItsOwnProblem)
{
    const struct
    {
        const char* what;
        std::function<void(Chain&)> breakIt;
        std::wstring topic;
        std::wstring fix; // a part of the fix
    } cases[] = {
        {"no class", [](Chain&) { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey); }, L"Class",
         L"regsvr32" + std::wstring(sizeof(void*) == 8 ? L"" : L".exe") + L" \"" + ServerDllFullPath() + L"\""},
        {"the DLL file missing",
         [](Chain& chain) { chain.SetServer(chain.sandbox.Folder() / L"gone\\LVShellExt.dll"); }, L"DLL file",
         L"regsvr32"},
        {"the wrong architecture",
         [](Chain& chain) {
             std::string bytes = ReadFileBytes(ServerDllFullPath());
             const DWORD header = *reinterpret_cast<const DWORD*>(&bytes[0x3C]);
             *reinterpret_cast<WORD*>(&bytes[header + 4]) =
                 sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
             chain.SetServer(chain.sandbox.Folder().AddFile(L"other\\LVShellExt.dll", bytes));
         },
         L"Architecture", L"regsvr32"},
        {"no shell entry for *", [](Chain&) { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, ShellEntryKey(L"*").c_str()); },
         L"Shell entry *",
         L"reg add \"HKLM\\Software\\Classes\\*\\shellex\\ContextMenuHandlers\\Lorvane\" /ve /d \"" +
             std::wstring(kClsid) + L"\" /f " + ViewSwitch()},
        {"no Approved value", [](Chain&) { ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kApprovedKey, kClsid); },
         L"Approved", L"reg add \"HKLM\\" + std::wstring(kApprovedKey) + L"\" /v " + kClsid + L" /f " + ViewSwitch()},
        {"no InstallLocation", [](Chain& chain) { chain.sandbox.RemoveProductKey(); }, L"InstallLocation",
         L"reg add \"HKLM\\SOFTWARE\\Kestrane Software\\Lorvane\" /v InstallLocation /d \"FOLDER\" /f /reg:32"},
        {"no Lorvane.exe", [](Chain& chain) { ::DeleteFileW(chain.application.c_str()); }, L"Lorvane.exe",
         L"install Lorvane into "},
        {"a broken ShellMenu.xml",
         [](Chain& chain) { Sandbox::WriteDefinition(chain.sandbox.RoamingDefinition(), "<menu><menuItem></menu>"); },
         L"ShellMenu.xml", L"lvmenu check \""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Chain chain;
        c.breakIt(chain);
        ExpectProblems({c.topic}, c.fix);
    }
}

// Only the shell entries missing, as after the example file that removes them: each
// is named with its key, and the fixes doctor prints mend the chain.
TEST(LvmenuDoctor, TheFixesForMissingShellEntriesWork)
{
    const Chain chain;
    for (const wchar_t* type : kShellTypes)
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, ShellEntryKey(type).c_str());
    const std::map<std::wstring, DoctorLine> lines =
        ExpectProblems({L"Shell entry *", L"Shell entry Directory", L"Shell entry Drive"}, L"reg add \"HKLM\\");
    for (const wchar_t* type : kShellTypes)
    {
        const DoctorLine& line = lines.at(L"Shell entry " + std::wstring(type));
        EXPECT_EQ(0u, line.text.find(L"no " + ShellEntryKey(type) + L" below HKCU or HKLM names " + kClsid))
            << line.text;
        EXPECT_EQ(0u, RunFix(line.fix)) << line.fix;
    }
    ExpectProblems({}, L"");
}
}
