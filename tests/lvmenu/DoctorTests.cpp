// lvmenu doctor in the test prefix: a whole chain from the installed package to the
// definition file, and one case per broken link, each turning exactly its own line
// into a problem with its fix. The case's links are written straight into the
// registry of this build's view, as the package writes them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "lvmenu/LvmenuRun.h"
#include "registration/ShellEntries.h"
#include "shellhost/RegistryView.h"
#include "shellhost/WineDetection.h"
#include "support/CaseBuilder.h"
#include "support/Sandbox.h"
#include "win/FileBytes.h"
#include "win/Win32Handles.h"

namespace
{
// Builds a complete installation in the registry and a sandbox, damages one part of it and
// compares doctor's report topic by topic. Chain's constructor writes the links and its destructor
// deletes them, so each case starts from the same state. ExpectProblems runs doctor, parses the
// report and checks it against the topics a case names; the table's texts contain placeholders
// that InChain fills in once the case's Chain exists. The last two tests also run the printed
// fixes and expect a whole chain afterwards. The keys are fixed ones below HKLM and HKCU, so two
// Chains must not live at the same time.
constexpr wchar_t kClsid[] = L"{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}";
constexpr wchar_t kCommandClsid[] = L"{49FC52D5-4D26-4AB2-A6EF-7F645EC29312}";
constexpr wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}";
constexpr wchar_t kCommandClassKey[] = L"Software\\Classes\\CLSID\\{49FC52D5-4D26-4AB2-A6EF-7F645EC29312}";
constexpr wchar_t kApprovedKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
constexpr wchar_t kBlockedKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Blocked";
// Where the package records its folder, in the 64-bit view on 64-bit Windows.
constexpr wchar_t kPackageKey[] = L"Software\\Kestrane Software\\Lorvane Dynamic Shell Menu";

// The shell entries as the installer enters them, below HKLM\Software\Classes.
const std::vector<ShellHandlerEntry>& ShellEntries()
{
    // Read once, at the first call; the static list lives until the program ends, so the returned
    // reference stays valid.
    static const std::vector<ShellHandlerEntry> entries = ReadShellEntries().handlers;
    return entries;
}

std::wstring ShellEntryKey(const ShellHandlerEntry& entry)
{
    return L"Software\\Classes\\" + entry.key;
}

// Creates the key when it is missing, and a null name sets the key's default value. The size is in
// bytes and includes the terminating null: "Apartment", 9 characters, is written as 20 bytes. A
// failed assertion leaves only this helper, and the calling test goes on.
void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text)
{
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(root, key.c_str(), name, REG_SZ, text.c_str(),
                                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))))
        << std::string(key.begin(), key.end());
}

// The package's record of the folder it was installed into, as its MSI writes it:
// with a backslash at the end.
void SetPackageFolder(HKEY root, const std::wstring& folder)
{
    RegKey key;
    // The key is opened by hand because RegSetKeyValueW has no parameter for the registry view. A
    // 32-bit build on 64-bit Windows would otherwise write to its redirected key.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(root, kPackageKey, 0, nullptr, 0,
                                               KEY_SET_VALUE | (WindowsIs64Bit() ? KEY_WOW64_64KEY : 0), nullptr,
                                               key.Put(), nullptr));
    const std::wstring value = folder + L"\\";
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.Get(), L"InstallFolder", 0, REG_SZ,
                                              reinterpret_cast<const BYTE*>(value.c_str()),
                                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

// Uses the same view as SetPackageFolder, or a 32-bit build would leave the record behind. The
// result is ignored: a case may already have removed the key when the destructor asks again, and
// deleting a missing key merely fails.
void RemovePackageFolder(HKEY root)
{
    ::RegDeleteKeyExW(root, kPackageKey, WindowsIs64Bit() ? KEY_WOW64_64KEY : 0, 0);
}

// This build's architecture folder in a package: x86 or x64.
std::wstring OwnArchitecture()
{
    return sizeof(void*) == 8 ? L"x64" : L"x86";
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
    // The topic of the latest status line, to which a fix line below it belongs.
    std::wstring last;
    for (const std::wstring& line : Lines(output))
    {
        // Nine spaces are the width of the status column, so a fix line starts where the topics
        // do.
        const std::wstring fix = std::wstring(9, L' ') + L"fix: ";
        if (line.compare(0, fix.size(), fix) == 0 && !last.empty())
        {
            lines[last].fix = line.substr(fix.size());
            continue;
        }
        const size_t space = line.find(L' ');
        // Splits a line by column. "PROBLEM  Class: not registered" has its first space at 7,
        // which gives the status, and its topic from column 9 up to the first ": ", which gives
        // "Class". A later ": " stays in the text, and so does the colon of a drive letter, which
        // no space follows.
        const size_t colon = line.find(L": ", 9);
        // Has to come before the substr calls below, which throw when they start beyond the end of
        // the line. Headings and empty lines are dropped here.
        if (line.size() < 10 || space == std::wstring::npos || colon == std::wstring::npos)
            continue;
        last = line.substr(9, colon - 9);
        // Starts with an empty fix; a topic that is printed twice keeps its last line.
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

// The topics that ExpectProblems demands in each report. "Windows 11 package" is not among them:
// that line is looked up only when a case names it as broken.
const std::vector<std::wstring>& Topics()
{
    // Put together once by a lambda called on the spot, because the shell entries come from a list
    // read at run time and give one topic for each item type.
    static const std::vector<std::wstring> topics = [] {
        std::vector<std::wstring> all = {L"Explorer", L"Package", L"Class", L"DLL file", L"Architecture"};
        for (const ShellHandlerEntry& entry : ShellEntries())
            all.push_back(L"Shell entry " + entry.itemType);
        all.insert(all.end(), {L"Approved", L"Blocked", L"Handler", L"InstallLocation", L"Lorvane.exe",
                               L"ShellMenu.xml", L"Windows 11"});
        return all;
    }();
    return topics;
}

// Every link of the chain, in place while the case lives: the package installed per
// machine, with the built DLL as its DLL of this build's architecture.
class Chain
{
public:
    Chain()
        : package(sandbox.Folder() / L"Kestrane Software\\Lorvane Shell Extension"),
          packageDll(sandbox.Folder().AddFile(L"Kestrane Software\\Lorvane Shell Extension\\" + OwnArchitecture() +
                                                  L"\\LVShellExt.dll",
                                              ReadFileBytes(ServerDllFullPath())))
    {
        // From here on the constructor writes below HKLM, which on Windows takes administrator
        // rights. The folder is passed without its closing backslash, which SetPackageFolder adds.
        SetPackageFolder(HKEY_LOCAL_MACHINE, package);
        // The default value of InprocServer32 is the path that COM loads the class from. It names
        // the copy in the package's folder and not the built DLL, so that doctor finds the class
        // and the package in agreement.
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kClassKey) + L"\\InprocServer32", nullptr, packageDll);
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kClassKey) + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
        for (const ShellHandlerEntry& entry : ShellEntries())
            SetText(HKEY_LOCAL_MACHINE, ShellEntryKey(entry), nullptr, kClsid);
        // In the Approved key the class ID is the name of the value; its data can be empty.
        SetText(HKEY_LOCAL_MACHINE, kApprovedKey, kClsid, L"");
        sandbox.SetInstallLocation(sandbox.InstallFolder());
        application = sandbox.Folder().AddFile(L"Program Files\\Lorvane\\Lorvane.exe", "stand-in");
        // The check of ShellMenu.xml in AWholeChainHolds counts one menu item and no separators,
        // so a change to this definition changes that expected text too.
        Sandbox::WriteDefinition(sandbox.RoamingDefinition(),
                                 MenuFile("<menuItem><name>Resize</name><target>resize</target></menuItem>\n"));
    }

    // Deletes what the cases add as well as what the constructor wrote: the user's class and
    // package record, the command's class and the Blocked values. Links that a case has already
    // removed make the calls fail without effect. From Blocked and Approved only this handler's
    // own values are taken, because other shell extensions have theirs in the same keys.
    ~Chain()
    {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        {
            ::RegDeleteTreeW(root, kClassKey);
            ::RegDeleteTreeW(root, kCommandClassKey);
            for (const wchar_t* clsid : {kClsid, kCommandClsid})
                ::RegDeleteKeyValueW(root, kBlockedKey, clsid);
            RemovePackageFolder(root);
        }
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kApprovedKey, kClsid);
        for (const ShellHandlerEntry& entry : ShellEntries())
            ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, ShellEntryKey(entry).c_str());
    }

    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // Changes the path alone; the ThreadingModel beside it stays as the constructor wrote it.
    void SetServer(const std::wstring& path) const
    {
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kClassKey) + L"\\InprocServer32", nullptr, path);
    }

    // Doctor runs on this build while the chain lives.
    void RunOnBuild(DWORD build)
    {
        // The override is held by the chain and ends with it, so the next case sees the real build
        // again unless it sets its own.
        windows.emplace(build);
        EXPECT_TRUE(windows->Written());
    }

    // The Windows 11 command's class, as the package's DLL registers it.
    void RegisterCommand() const
    {
        // The command has its own class ID but the same DLL as the handler.
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kCommandClassKey) + L"\\InprocServer32", nullptr, packageDll);
        SetText(HKEY_LOCAL_MACHINE, std::wstring(kCommandClassKey) + L"\\InprocServer32", L"ThreadingModel",
                L"Apartment");
    }

    // Members are initialized in the order of declaration, and both package and packageDll are
    // computed from the sandbox, so it has to stay first. They are destroyed in the reverse order,
    // after the destructor's body has cleaned the registry.
    Sandbox sandbox;
    const std::wstring package;
    const std::wstring packageDll;
    std::wstring application;
    std::optional<WindowsBuildOverride> windows;
};

// Runs doctor and checks that the lines named are problems whose fix holds `fix`,
// and that every other line is as on a whole chain.
std::map<std::wstring, DoctorLine> ExpectProblems(const std::vector<std::wstring>& broken, const std::wstring& fix)
{
    const ProgramRun run = Lvmenu({L"doctor"});
    // One problem is enough for status 1. A 32-bit build on 64-bit Windows always has the Explorer
    // line as a problem, so there even an undamaged chain ends with 1.
    const bool whole = broken.empty() && !ExplorerIsOtherBitness();
    EXPECT_EQ(whole ? 0u : 1u, run.exitCode) << run.output;
    std::map<std::wstring, DoctorLine> lines = ParseDoctor(run.output);
    for (const std::wstring& topic : Topics())
    {
        SCOPED_TRACE(std::string(topic.begin(), topic.end()));
        // Uses find, not the index operator, which would insert an empty line for a missing topic
        // and hide that doctor never printed it.
        const auto line = lines.find(topic);
        if (line == lines.end())
        {
            ADD_FAILURE() << "no line\n" << run.output;
            // Goes on with the next topic, so that one run reports all the missing lines.
            continue;
        }
        const bool expected = std::find(broken.begin(), broken.end(), topic) != broken.end() ||
                              (topic == L"Explorer" && ExplorerIsOtherBitness());
        // Works in both directions: a broken topic must be a problem, and a topic that the case
        // did not name must not be one.
        EXPECT_EQ(expected, line->second.status == L"PROBLEM") << run.output;
        if (expected)
        {
            EXPECT_FALSE(line->second.fix.empty()) << run.output;
        }
    }
    // All the broken topics of a case are compared with the same part, so a case with several
    // topics has to give text that their fixes have in common. An empty part matches any fix,
    // which is how a case leaves it open.
    for (const std::wstring& topic : broken)
        EXPECT_NE(std::wstring::npos, lines[topic].fix.find(fix)) << lines[topic].fix;
    // Handed back so that the caller can look at the texts and run the fixes without starting
    // doctor again.
    return lines;
}

// The fix doctor printed, run as the user would type it.
DWORD RunFix(const std::wstring& fix)
{
    // The fix needs cmd.exe, because a command joined with && or containing %SystemRoot% means
    // nothing to CreateProcessW itself. With && the second command runs only if the first
    // succeeds, so a status of 0 means that both did.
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
    // Stays MAXDWORD if the status cannot be read. A command still running after the minute's wait
    // gives STILL_ACTIVE (259), so neither passes for success.
    DWORD exitCode = MAXDWORD;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}

std::wstring ViewSwitch()
{
    // Names the registry view for reg.exe, which would otherwise work in the view of its own
    // bitness, whatever the bitness of this build.
    return sizeof(void*) == 8 ? L"/reg:64" : L"/reg:32";
}

// regsvr32 as a fix names it for this build's view.
std::wstring Regsvr32(const std::wstring& switches, const std::wstring& dll)
{
    // On 64-bit Windows the 32-bit regsvr32 is the one in SysWOW64, and a 32-bit DLL has to be
    // registered by it. The switches bring their own trailing space: "/u " gives regsvr32 /u
    // "PATH", and an empty string gives regsvr32 "PATH".
    return std::wstring(ExplorerIsOtherBitness() ? L"%SystemRoot%\\SysWOW64\\regsvr32.exe" : L"regsvr32") + L" " +
           switches + L"\"" + dll + L"\"";
}

// The case's expected text with PACKAGE standing for the package's folder, SANDBOX for
// the sandbox and ROAMING for the roaming definition file.
std::wstring InChain(std::wstring text, const Chain& chain)
{
    // The words are replaced one after the other over the whole text, so an expected text can use
    // them only as placeholders.
    for (const auto& [word, path] : {std::pair<std::wstring, std::wstring>{L"PACKAGE", chain.package},
                                     {L"SANDBOX", chain.sandbox.Folder().Path()},
                                     {L"ROAMING", chain.sandbox.RoamingDefinition()}})
    {
        // The search goes on behind the inserted path, so a path that contains the word itself is
        // not replaced again without end. With C:\t\p as the package's folder, "PACKAGE\x64"
        // becomes "C:\t\p\x64" and the next search starts at position 6.
        for (size_t at = text.find(word); at != std::wstring::npos; at = text.find(word, at + path.size()))
            text.replace(at, word.size(), path);
    }
    return text;
}

TEST(LvmenuDoctor, AWholeChainHolds)
{
    const Chain chain;
    const std::map<std::wstring, DoctorLine> lines = ExpectProblems({}, L"");
    // The closing backslash comes from the recorded value. The words after it appear because the
    // class and the record point to the same folder.
    EXPECT_EQ(chain.package + L"\\; the class names its DLL",
              lines.at(L"Package").text.substr(std::wstring(L"installed per machine in ").size()));
    EXPECT_EQ(L"registered per machine in HKLM\\Software\\Classes (" +
                  std::wstring(sizeof(void*) == 8 ? L"64" : L"32") + L"-bit view): " + chain.packageDll,
              lines.at(L"Class").text);
    EXPECT_EQ(L"neither HKLM nor HKCU\\" + std::wstring(kBlockedKey) + L" lists the handler or the Windows 11 command",
              lines.at(L"Blocked").text);
    EXPECT_EQ(chain.sandbox.RoamingDefinition() +
                  L" is used; lvmenu check: 0 errors, 0 warnings; 1 menu item and 0 separators checked",
              lines.at(L"ShellMenu.xml").text);
    // Holds for a 32-bit build on 64-bit Windows alone, where the fix sends the user to the lvmenu
    // of the package's x64 folder.
    if (ExplorerIsOtherBitness())
    {
        EXPECT_EQ(L"run the 64-bit lvmenu: \"" + chain.package + L"\\x64\\lvmenu.exe\" doctor",
                  lines.at(L"Explorer").fix);
    }

    // --version names the DLL that activation would load.
    const SeparateRun version = LvmenuSeparately({L"--version"});
    // The package's copy has the same content as the built DLL but another path, so the path
    // printed here can only have come from the registration.
    EXPECT_NE(std::wstring::npos,
              version.output.find(L"\nLVShellExt.dll: " + chain.packageDll + L"\n  file version " LV_VERSION_TEXT L", " +
                                  (sizeof(void*) == 8 ? L"64-bit (x64)" : L"32-bit (x86)") + L"\n"))
        << version.output;
}

// A copy of the built DLL that says it is of the other architecture.
std::wstring OtherArchitectureDll(const Chain& chain)
{
    std::string bytes = ReadFileBytes(ServerDllFullPath());
    // Follows the offset stored at 0x3C to the PE signature; the machine field lies four bytes
    // further on. Only the copy in memory is altered, and the built DLL stays as it is.
    const DWORD header = *reinterpret_cast<const DWORD*>(&bytes[0x3C]);
    *reinterpret_cast<WORD*>(&bytes[header + 4]) =
        sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
    return chain.sandbox.Folder().AddFile(L"other\\LVShellExt.dll", bytes);
}

// One link of the chain broken, the lines that then report a problem, a part of each
// one's fix, and a part of a line's text.
struct BrokenChainCase : CaseBuilder<BrokenChainCase>
{
    const char* what = "";
    // Called with a newly built chain before doctor runs; it may change the registry, the files or
    // the chain's build.
    std::function<void(Chain&)> breakIt;
    std::vector<std::wstring> broken;
    // Like the text below, it may contain the placeholders of InChain. Left empty, it matches any
    // fix.
    std::wstring fix;
    // Empty when the case checks no line's text.
    std::wstring topic;
    std::wstring text;

    BrokenChainCase& Problems(std::vector<std::wstring> topics)
    {
        return Set(&BrokenChainCase::broken, std::move(topics));
    }
    BrokenChainCase& Fix(std::wstring part) { return Set(&BrokenChainCase::fix, std::move(part)); }
    // The topic and its text belong together, so one call sets both. The topic need not be a
    // broken one: several cases check a line that is in order, such as Package when no package is
    // recorded. A second call would replace the first.
    BrokenChainCase& Says(std::wstring lineTopic, std::wstring part)
    {
        topic = std::move(lineTopic);
        text = std::move(part);
        return *this;
    }
};

// No line reports a problem unless the case names it.
BrokenChainCase Broken(const char* what, std::function<void(Chain&)> breakIt)
{
    BrokenChainCase test;
    test.what = what;
    test.breakIt = std::move(breakIt);
    return test;
}

// The fixes name the installed files: the package's DLL and lvmenu, the package
// itself, or Lorvane's installer; never a build tree.
TEST(LvmenuDoctor, EachBrokenLinkIsItsOwnProblem)
{
    // Placeholders are used because the table is built before any chain exists, and each case gets
    // a chain with paths of its own.
    const std::wstring dll = L"PACKAGE\\" + OwnArchitecture() + L"\\LVShellExt.dll";
    // Ends where the alternatives part: the cases add either the removal through the package or
    // the one through regsvr32.
    const std::wstring lorvaneFix = L"install or repair Lorvane, whose installer records InstallLocation; ";
    const std::wstring classicAlone =
        L"build 22631: this user sees the classic Lorvane entry alone, under \"Show more options\" (or Shift+F10), in "
        L"a restored classic menu, in other programs' Open and Save dialogs and in other file managers; ";
    // Each case names its damage, the topics that become problems, a part of their fix and, where
    // useful, a part of one line. A case without Problems expects a report as clean as that of a
    // whole chain, so it covers a state that doctor describes but does not fault.
    const BrokenChainCase cases[] = {
        Broken("no class; the package's DLL is there", [](Chain&) { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey); })
            .Problems({L"Class"})
            .Fix(Regsvr32(L"", dll)),
        Broken("no class, and the package's DLL is gone",
               [](Chain& chain) {
                   ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
                   ::DeleteFileW(chain.packageDll.c_str());
               })
            .Problems({L"Class"})
            .Fix(L"install the package again, which repairs it: msiexec /i " + PackageFile()),
        Broken("no class and no package",
               [](Chain&) {
                   ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
                   // With the package's record gone as well, no installed DLL is known that could
                   // be registered, so the expected fix installs the package.
                   RemovePackageFolder(HKEY_LOCAL_MACHINE);
               })
            .Problems({L"Class"})
            .Fix(L"install the shell extension's package: msiexec /i " + PackageFile() +
                     L" (add ALLUSERS=\"\" for this user alone)")
            .Says(L"Package", L"no installed package is recorded (no InstallFolder below HKCU or HKLM\\" +
                                  std::wstring(kPackageKey) + L")"),
        Broken("the DLL file missing",
               [](Chain& chain) { chain.SetServer(chain.sandbox.Folder() / L"gone\\LVShellExt.dll"); })
            .Problems({L"DLL file"})
            .Fix(Regsvr32(L"", dll))
            .Says(L"DLL file", L"SANDBOX\\gone\\LVShellExt.dll is missing"),
        Broken("the wrong architecture", [](Chain& chain) { chain.SetServer(OtherArchitectureDll(chain)); })
            .Problems({L"Architecture"})
            .Fix(Regsvr32(L"", dll)),
        Broken("the user's class names the DLL of the other architecture, as Wine's one HKCU class key for both views "
               "holds it after an install for the user of the x64 package",
               [](Chain& chain) {
                   // The machine's class stays intact. The user's class comes before it, so the
                   // architecture of the user's DLL decides the line.
                   SetText(HKEY_CURRENT_USER, std::wstring(kClassKey) + L"\\InprocServer32", nullptr,
                           OtherArchitectureDll(chain));
               })
            .Problems({L"Architecture"})
            .Fix(Regsvr32(L"", dll))
            .Says(L"Architecture",
                  RunningUnderWine() && WindowsIs64Bit()
                      ? L"; under Wine alone this is what an install for the user of the x64 package leaves: Wine "
                        L"keeps one HKCU\\Software\\Classes\\CLSID for both views, where the class of the DLL written "
                        L"last stands for both, and Windows keeps one for each view"
                      : L""),
        Broken("no shell entry for *",
               [](Chain&) {
                   ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\*\\shellex\\ContextMenuHandlers\\Lorvane");
               })
            .Problems({L"Shell entry *"})
            .Fix(L"reg add \"HKLM\\Software\\Classes\\*\\shellex\\ContextMenuHandlers\\Lorvane\" /ve /d \"" +
                     std::wstring(kClsid) + L"\" /f " + ViewSwitch()),
        Broken("no Approved value", [](Chain&) { ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kApprovedKey, kClsid); })
            .Problems({L"Approved"})
            .Fix(L"reg add \"HKLM\\" + std::wstring(kApprovedKey) + L"\" /v " + kClsid + L" /f " + ViewSwitch()),
        Broken("blocked per machine", [](Chain&) { SetText(HKEY_LOCAL_MACHINE, kBlockedKey, kClsid, L""); })
            .Problems({L"Blocked"})
            .Fix(L"reg delete \"HKLM\\" + std::wstring(kBlockedKey) + L"\" /v " + kClsid + L" /f " + ViewSwitch())
            .Says(L"Blocked", L"HKLM\\" + std::wstring(kBlockedKey) + L" lists " + kClsid +
                                  L", so Explorer never loads the handler; a policy may have put it there"),
        Broken("blocked for the user", [](Chain&) { SetText(HKEY_CURRENT_USER, kBlockedKey, kClsid, L""); })
            .Problems({L"Blocked"})
            .Fix(L"reg delete \"HKCU\\" + std::wstring(kBlockedKey) + L"\" /v " + kClsid + L" /f " + ViewSwitch())
            .Says(L"Blocked", L"HKCU\\" + std::wstring(kBlockedKey) + L" lists "),
        Broken("the Windows 11 command blocked for the user",
               [](Chain&) { SetText(HKEY_CURRENT_USER, kBlockedKey, kCommandClsid, L""); })
            .Problems({L"Blocked"})
            .Fix(L"reg delete \"HKCU\\" + std::wstring(kBlockedKey) + L"\" /v " + kCommandClsid + L" /f " +
                 ViewSwitch())
            .Says(L"Blocked", L"HKCU\\" + std::wstring(kBlockedKey) + L" lists " + kCommandClsid +
                                  L", so Explorer never loads the Windows 11 command; a policy may have put it there"),
        Broken("no InstallLocation", [](Chain& chain) { chain.sandbox.RemoveProductKey(); })
            .Problems({L"InstallLocation"})
            .Fix(lorvaneFix + L"or remove the shell extension with its package: msiexec /x " + PackageFile()),
        Broken("no InstallLocation and no definition file: no advice to copy one",
               [](Chain& chain) {
                   // Both lines are expected to give the same fix. Without an InstallLocation,
                   // telling the user where to copy a definition file would not help yet.
                   chain.sandbox.RemoveProductKey();
                   ::DeleteFileW(chain.sandbox.RoamingDefinition().c_str());
               })
            .Problems({L"InstallLocation", L"ShellMenu.xml"})
            .Fix(lorvaneFix + L"or remove the shell extension with its package: msiexec /x " + PackageFile())
            .Says(L"ShellMenu.xml", L"no copy loaded"),
        Broken("no definition file", [](Chain& chain) { ::DeleteFileW(chain.sandbox.RoamingDefinition().c_str()); })
            .Problems({L"ShellMenu.xml"})
            .Fix(L"write a definition file to ROAMING, then \"PACKAGE\\" + OwnArchitecture() +
                 L"\\lvmenu.exe\" check \"ROAMING\"")
            .Says(L"ShellMenu.xml", L"no copy loaded"),
        Broken("no Lorvane.exe", [](Chain& chain) { ::DeleteFileW(chain.application.c_str()); })
            .Problems({L"Lorvane.exe"})
            .Fix(lorvaneFix + L"or remove the shell extension with its package: msiexec /x " + PackageFile()),
        Broken("no Lorvane.exe, and a class registered without a package",
               [](Chain& chain) {
                   ::DeleteFileW(chain.application.c_str());
                   // Without a package record there is nothing for msiexec to remove, so the
                   // expected fix turns to regsvr32 /u with the DLL that the class still names.
                   RemovePackageFolder(HKEY_LOCAL_MACHINE);
               })
            .Problems({L"Lorvane.exe"})
            .Fix(lorvaneFix + L"or remove the shell extension: " + Regsvr32(L"/u ", dll)),
        Broken("a broken ShellMenu.xml",
               [](Chain& chain) {
                   // The item is never closed, so the file is found but does not parse. That sets
                   // this case apart from the one with no file, whose fix starts with writing one.
                   Sandbox::WriteDefinition(chain.sandbox.RoamingDefinition(), "<menu><menuItem></menu>");
               })
            .Problems({L"ShellMenu.xml"})
            .Fix(L"\"PACKAGE\\" + OwnArchitecture() + L"\\lvmenu.exe\" check \"ROAMING\""),
        Broken("both installations: the user's shadows the machine's",
               [](Chain& chain) {
                   // A second installation with its own folder, DLL and record. Its class is
                   // complete, so Class, DLL file and Architecture hold for the user's copy too,
                   // and the shadowing is told in the Package line without being a problem.
                   const std::wstring folder = chain.sandbox.Folder() / L"Programs\\Lorvane Shell Extension";
                   const std::wstring server = chain.sandbox.Folder().AddFile(
                       L"Programs\\Lorvane Shell Extension\\" + OwnArchitecture() + L"\\LVShellExt.dll",
                       ReadFileBytes(ServerDllFullPath()));
                   SetPackageFolder(HKEY_CURRENT_USER, folder);
                   SetText(HKEY_CURRENT_USER, std::wstring(kClassKey) + L"\\InprocServer32", nullptr, server);
                   SetText(HKEY_CURRENT_USER, std::wstring(kClassKey) + L"\\InprocServer32", L"ThreadingModel",
                           L"Apartment");
               })
            .Says(L"Package", L"installed per user in SANDBOX\\Programs\\Lorvane Shell Extension\\ and per machine in "
                              L"PACKAGE\\: Explorer uses the per-user one, whose class registration comes first; the "
                              L"per-machine one is shadowed for this user"),
        Broken("Windows 10: one menu, with the classic entry", [](Chain& chain) { chain.RunOnBuild(19045); })
            .Says(L"Windows 11", L"not this Windows (build 19045): the classic Lorvane entry is in every context menu, "
                                 L"the first one included"),
        // The chain's installation holds no package file, whose line says so.
        Broken("Windows 11 without the Windows 11 command", [](Chain& chain) { chain.RunOnBuild(22631); })
            .Problems({L"Windows 11", L"Windows 11 package"})
            .Says(L"Windows 11", classicAlone + L"the Windows 11 command " + kCommandClsid +
                                     L" is not registered, so the first context menu has no Lorvane entry"),
        Broken("Windows 11 with the Windows 11 command, its package not in order",
               [](Chain& chain) {
                   // With the command registered, the Windows 11 line itself is in order, and the
                   // line about its package is the one problem left.
                   chain.RunOnBuild(22631);
                   chain.RegisterCommand();
               })
            .Problems({L"Windows 11 package"})
            .Fix(L"install the package again, which repairs it: msiexec /i " + PackageFile())
            .Says(L"Windows 11", classicAlone + L"the first context menu shows the Windows 11 command " +
                                     kCommandClsid +
                                     L"'s entry once its package is in order (see \"Windows 11 package\")"),
        Broken("a class that names another DLL than the package's",
               [](Chain& chain) { chain.SetServer(ServerDllFullPath()); })
            .Says(L"Package", L"installed per machine in PACKAGE\\; the class names " + ServerDllFullPath() +
                                  L", so Explorer loads that DLL, not the package's"),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new chain for each case; the destructor of the last one has already cleaned the
        // registry, so no damage carries over.
        Chain chain;
        c.breakIt(chain);
        // The placeholders can be filled in only now, when the chain's paths are known.
        const std::map<std::wstring, DoctorLine> lines = ExpectProblems(c.broken, InChain(c.fix, chain));
        if (!c.topic.empty())
        {
            const auto line = lines.find(c.topic);
            // Fatal, because the next line reads through the iterator. It ends the whole test, but
            // the chain's destructor still runs and cleans up.
            ASSERT_NE(lines.end(), line);
            EXPECT_NE(std::wstring::npos, line->second.text.find(InChain(c.text, chain))) << line->second.text;
        }
    }
}

// Both classes blocked in both places: the one fix doctor prints removes all four.
TEST(LvmenuDoctor, TheFixForABlockedClassWorks)
{
    const Chain chain;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        for (const wchar_t* clsid : {kClsid, kCommandClsid})
            SetText(root, kBlockedKey, clsid, L"");
    // The part of the fix asked for starts with &&, so it proves that the command for HKCU is
    // joined to one before it and that a single fix covers both hives.
    const std::map<std::wstring, DoctorLine> lines = ExpectProblems({L"Blocked"}, L" && reg delete \"HKCU\\");
    EXPECT_EQ(0u, lines.at(L"Blocked").text.find(L"HKLM\\" + std::wstring(kBlockedKey) + L" and HKCU\\"))
        << lines.at(L"Blocked").text;
    // Runs the command exactly as printed, so its quoting and its view switch are put to the test
    // along with its effect.
    EXPECT_EQ(0u, RunFix(lines.at(L"Blocked").fix)) << lines.at(L"Blocked").fix;
    // The second run shows that none of the four values is left, since any one of them would still
    // make Blocked a problem.
    ExpectProblems({}, L"");
}

// Only the shell entries missing, as after LVShellExt-RemoveShellEntries.reg: each
// is named with its key, and the fixes doctor prints mend the chain.
TEST(LvmenuDoctor, TheFixesForMissingShellEntriesWork)
{
    const Chain chain;
    // Collected while the entries are deleted, so the expected topics follow the list that was
    // read and need no change when it grows.
    std::vector<std::wstring> topics;
    for (const ShellHandlerEntry& entry : ShellEntries())
    {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, ShellEntryKey(entry).c_str());
        topics.push_back(L"Shell entry " + entry.itemType);
    }
    // The one part common to all these fixes is their beginning, as each goes on with the key of
    // its own entry.
    const std::map<std::wstring, DoctorLine> lines = ExpectProblems(topics, L"reg add \"HKLM\\");
    for (const ShellHandlerEntry& entry : ShellEntries())
    {
        const DoctorLine& line = lines.at(L"Shell entry " + entry.itemType);
        // Position 0: the line has to begin with the missing key, so that each entry is told apart
        // by its own path.
        EXPECT_EQ(0u, line.text.find(L"no " + ShellEntryKey(entry) + L" below HKCU or HKLM names " + kClsid))
            << line.text;
        // Each fix restores its own entry alone, so all of them have to run before the chain is
        // whole again.
        EXPECT_EQ(0u, RunFix(line.fix)) << line.fix;
    }
    // Shows that the entries the fixes wrote are the ones doctor looks for, and that running them
    // has damaged no other link.
    ExpectProblems({}, L"");
}
}
