/*
 * Follows the chain from Explorer to the working menu entry and reports on each link: packages,
 * class registration, DLL, shell entries, activation, the installed application, the definition
 * file and the Windows 11 command. The Doctor constructor takes a snapshot of the registry state;
 * Run then calls the checks in order, and they append results to one shared list. Some checks
 * depend on earlier ones: the DLL's architecture is read only after its file is found, and the
 * handler is created only when the architecture fits. The list is printed at the end, problems
 * with their fixes, and decides the exit code.
 */
#include "commands/DoctorCommand.h"

#include <windows.h>

#include <iterator>
#include <optional>

#include "installation/ClassRegistration.h"
#include "console/CommandLine.h"
#include "console/Console.h"
#include "rules/DefinitionReport.h"
#include "console/ExistingFile.h"
#include "shell/HandlerActivation.h"
#include "installation/InstalledPackage.h"
#include "installation/ModuleFile.h"
#include "console/TextFormat.h"
#include "packageregistration/WindowsVersion.h"
#include "check/DefinitionLint.h"
#include "installation/PackageStatus.h"
#include "commands/InstallLocation.h"
#include "commands/ProductNames.h"
#include "registration/ShellEntries.h"
#include "shellhost/RegistryView.h"
#include "shellhost/WineDetection.h"
#include "win/Text.h"

namespace
{
// A class listed here, below HKLM or HKCU, is never loaded by Explorer, approved or not.
constexpr wchar_t kBlockedKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Blocked";

// The values index the table of printed words in FormatLink, so a new or moved value needs the
// same change there.
enum class Status
{
    Ok,
    Problem,
    NotChecked,
};

// One line of the report. The list keeps the order in which the checks ran, and that order carries
// meaning, since the closing text tells the user to fix problems from the top.
struct Link
{
    std::wstring topic;
    Status status;
    std::wstring text;
    std::wstring fix; // a command, or what to run; problems only
};

// The status word and the indent of the fix line are padded to the same width of 9, so the word
// "fix:" stands below the topic of the link it belongs to.
std::wstring FormatLink(const Link& link)
{
    static constexpr const wchar_t* kStatus[] = {L"OK", L"PROBLEM", L"--"};
    std::wstring text = Padded(kStatus[static_cast<int>(link.status)], 9) + link.topic + L": " + link.text + L"\n";
    if (link.status == Status::Problem)
        text += Padded(L"", 9) + L"fix: " + link.fix + L"\n";
    return text;
}

// A null value name asks for the key's default value. A missing key, a value that is not a string
// and one too long for the buffer all come back as empty text, so callers treat them alike as
// naming nothing.
std::wstring DefaultValue(HKEY root, const std::wstring& key)
{
    wchar_t value[MAX_PATH] = {};
    // RegGetValueW counts in bytes, not characters. With MAX_PATH at 260 this is 518 bytes, or 259
    // characters including the terminator, and the last element of the buffer stays zero.
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    if (::RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return {};
    return value;
}

// No buffer is passed, so this tests only that the value exists; its type and data do not matter.
// That suits the approved and blocked lists, where the value's name carries the class ID.
bool HasValue(HKEY root, const wchar_t* key, const std::wstring& name)
{
    return ::RegGetValueW(root, key, name.c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Used to compare class IDs, whose hexadecimal digits may be written in either case. Folding ASCII
// letters is enough for them and does not depend on the user's locale.
std::wstring Lowered(const wchar_t* text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower)
        c = AsciiLower(c);
    return lower;
}

// reg.exe's name of a root key.
std::wstring RootText(HKEY root)
{
    return root == HKEY_CURRENT_USER ? L"HKCU\\" : L"HKLM\\";
}

// An installed package: its folder, and whether it was installed for the user alone.
struct Package
{
    std::wstring folder;
    bool perUser = false;
};

// Holds the state read at the start and the results gathered so far. Members are initialised in
// the order they are declared, and the constructor relies on it: package_ is chosen from
// registration_ and packages_, and perUser_ looks at package_. Moving one of these declarations
// above what it reads would use an unset member.
class Doctor
{
public:
    Doctor()
        : version_(ReadWindowsVersion()),
          registration_(ReadClassRegistration()),
          packages_(ReadInstalledPackages()),
          package_(PackageForFixes(registration_, packages_)),
          // Where a missing entry goes: beside the class, per user when only the user has it.
          perUser_(package_ ? package_->perUser : !registration_.perUser.empty() && registration_.perMachine.empty()),
          view_(Bitness(OwnMachine())),
          shellEntries_(ReadShellEntries())
    {
    }

    // The order of the calls is the order of the printed lines, and some calls need what earlier
    // ones found. Nothing is printed until all checks are done.
    int Run()
    {
        CheckExplorer();
        CheckPackages();
        const bool classFound = CheckClass();
        // The two lines are still entered as not checked, so the report shows that these links
        // were passed over rather than leaving them out.
        if (!classFound)
        {
            Skip(L"DLL file", L"not looked for without a registered class");
            Skip(L"Architecture", L"not read without a registered class");
        }
        // The short circuits matter: CheckFile needs a registered DLL path, and CheckMachine reads
        // the dllFile_ that CheckFile fills. Without a class neither runs, and rightMachine ends
        // up false.
        const bool fileFound = classFound && CheckFile();
        const bool rightMachine = fileFound && CheckMachine();
        // What the installer enters for the shell: each item type's handler key, and the approval.
        if (!shellEntries_.error.empty())
            Problem(L"Shell entries", L"this lvmenu's table of them cannot be read, so none is checked: " +
                                          shellEntries_.error,
                    L"build lvmenu from sources whose LVShellExt/ShellEntries.rgs the build reads");
        for (const ShellHandlerEntry& entry : shellEntries_.handlers)
            CheckShellEntry(entry);
        for (const ShellApproval& approval : shellEntries_.approvals)
            CheckApproved(approval);
        CheckBlocked();
        if (rightMachine)
            CheckHandler();
        else
            Skip(L"Handler", L"not created while the DLL above is not in order");
        // Looked up before the definition file, because without the application a definition that
        // does not load gets a different fix: install the application first, not write a file.
        const bool lorvaneFound = CheckInstallation();
        CheckDefinition(lorvaneFound);
        // Read once and handed to both Windows 11 checks, so their two lines cannot disagree about
        // the package.
        const PackageState package = Windows11PackageState();
        CheckWindows11(package);
        CheckWindows11Package(package);

        std::wstring text = L"lvmenu doctor: the links the shell follows to the Lorvane entry, in the " + view_ +
                            L" registry view\n";
        // Only a problem makes the result unhealthy. A link that was not checked does not, so a
        // run with nothing but OK and "--" lines returns 0.
        bool healthy = true;
        for (const Link& link : links_)
        {
            text += FormatLink(link);
            healthy = healthy && link.status != Status::Problem;
        }
        text += healthy ? L"Every link holds.\n" : L"Fix the problems from the top: a later link may depend on an "
                                                   L"earlier one.\n";
        WriteOut(text);
        return healthy ? 0 : 1;
    }

private:
    void Ok(const std::wstring& topic, const std::wstring& text) { links_.push_back({topic, Status::Ok, text, {}}); }
    void Problem(const std::wstring& topic, const std::wstring& text, const std::wstring& fix)
    {
        links_.push_back({topic, Status::Problem, text, fix});
    }
    void Skip(const std::wstring& topic, const std::wstring& why)
    {
        links_.push_back({topic, Status::NotChecked, why, {}});
    }

    // The package whose files the fixes name: the one whose DLL the class registration
    // names, else the one installed, the machine's when both are.
    static std::optional<Package> PackageForFixes(const ClassRegistration& registration,
                                                  const InstalledPackages& packages)
    {
        // Effective is the registration that counts when both the user and the machine have one.
        // Comparing it with each package's DLL finds the package that is really in use.
        const std::wstring& registered = registration.Effective();
        for (const Package& package : {Package{packages.perUser, true}, Package{packages.perMachine, false}})
        {
            if (!package.folder.empty() && SamePath(registered, PackageServerPath(package.folder, OwnMachine())))
                return package;
        }
        // Reached when the class names neither package's DLL, or no DLL. With both packages
        // recorded the machine's is taken here, although the loop above tries the user's first.
        if (!packages.perMachine.empty())
            return Package{packages.perMachine, false};
        if (!packages.perUser.empty())
            return Package{packages.perUser, true};
        return std::nullopt;
    }

    std::wstring WindowsText() const
    {
        return std::wstring(WindowsIs64Bit() ? L"64-bit" : L"32-bit") + L" Windows " +
               std::to_wstring(version_.major) + L"." + std::to_wstring(version_.minor) + L" build " +
               std::to_wstring(version_.build);
    }

    // "msiexec /i PACKAGE" or "/x", per user with ALLUSERS="".
    std::wstring PackageCommand(const wchar_t* action) const { return PackageCommandLine(action, perUser_); }

    // With /n and /i:user, regsvr32 calls the DLL's DllInstall with the text "user" in place of
    // DllRegisterServer; /u turns either form into its removal. The result for one user is
    // "regsvr32 /n /i:user" and the quoted path, for the machine "regsvr32" and the path.
    std::wstring RegisterCommand(const std::wstring& dll, bool undo = false) const
    {
        // A 32-bit program on 64-bit Windows finds the 32-bit regsvr32 as SysWOW64's.
        const std::wstring regsvr32 =
            WindowsIs64Bit() && OwnMachine() == IMAGE_FILE_MACHINE_I386 ? L"%SystemRoot%\\SysWOW64\\regsvr32.exe"
                                                                        : L"regsvr32";
        return regsvr32 + (undo ? L" /u" : L"") + (perUser_ ? L" /n /i:user " : L" ") + Quoted(dll);
    }

    // What puts the class back: registering the installed DLL of this view, the
    // package's or else the one the class names, or else installing the package again.
    std::wstring RegisterFix() const
    {
        std::vector<std::wstring> installed;
        if (package_)
            installed.push_back(PackageServerPath(package_->folder, OwnMachine()));
        // This may be empty, or the same path as the package's DLL. The loop skips empty text, and
        // a repeated path only costs a second read.
        installed.push_back(registration_.Effective());
        for (const std::wstring& dll : installed)
        {
            // A DLL is proposed only if its file reads as this program's own architecture. Naming
            // one of the other architecture would send the user to a registration that leaves this
            // view as it was.
            if (!dll.empty() && ReadModuleFile(dll).machine == OwnMachine())
                return RegisterCommand(dll);
        }
        // No DLL on disk fits, so registering cannot help and the files themselves have to come
        // back. A recorded package is repaired; otherwise the user is told to install one.
        if (package_)
            return RepairAdvice(perUser_);
        return L"install the shell extension's package: " + PackageCommand(L"/i") +
               L" (add ALLUSERS=\"\" for this user alone)";
    }

    // What the user does when Lorvane itself is not there: without it every entry ends
    // in an error box, whatever the definition file says.
    std::wstring LorvaneFix() const
    {
        // The second way out depends on how the extension got here: a recorded package is removed
        // as a package, a class without one is unregistered through its DLL. With neither there is
        // nothing to remove, and only the first advice stands.
        std::wstring fix = L"install or repair Lorvane, whose installer records " + std::wstring(kInstallLocationValue);
        if (package_)
            fix += L"; or remove the shell extension with its package: " + PackageCommand(L"/x");
        else if (!registration_.Effective().empty())
            fix += L"; or remove the shell extension: " + RegisterCommand(registration_.Effective(), true);
        return fix;
    }

    // lvmenu as a fix names it: the installed one of that architecture.
    std::wstring LvmenuCommand(WORD machine, const std::wstring& arguments) const
    {
        // With a known folder this is a whole quoted path, ready to paste. Without one only the
        // relative name is known, so words about the folder follow the arguments.
        if (package_)
            return Quoted(PackageLvmenuPath(package_->folder, machine)) + L" " + arguments;
        return PackageLvmenuPath(L"", machine) + L" " + arguments +
               L", in the folder the shell extension's package installs into";
    }

    // reg.exe's name for the classes key where new entries go.
    std::wstring ClassesRoot() const
    {
        // kClassesKey ends in a backslash, so a subkey can be appended directly. The root follows
        // perUser_, which puts a repaired entry in the same hive as the class.
        return (perUser_ ? std::wstring(L"HKCU\\") : std::wstring(L"HKLM\\")) + kClassesKey;
    }

    // A 32-bit lvmenu on 64-bit Windows sees the 32-bit registry view, which the 64-bit Explorer
    // does not use. This is reported as a problem even if the other links hold, so such a run
    // never returns 0.
    void CheckExplorer()
    {
        if (WindowsIs64Bit() && OwnMachine() == IMAGE_FILE_MACHINE_I386)
        {
            Problem(L"Explorer",
                    WindowsText() + L": Explorer is 64-bit and loads only the 64-bit DLL registered in the 64-bit "
                                    L"view; this 32-bit lvmenu checks the 32-bit view, which only 32-bit programs' "
                                    L"Open and Save dialogs use",
                    L"run the 64-bit lvmenu: " + LvmenuCommand(IMAGE_FILE_MACHINE_AMD64, L"doctor"));
            return;
        }
        Ok(L"Explorer", WindowsText() + L": Explorer is " + view_ + L", as this lvmenu is, and reads the view it "
                                                                       L"checks");
    }

    // Which installation Explorer takes its DLL from. Where both are installed, the
    // user's class registration comes first and shadows the machine's.
    void CheckPackages()
    {
        // Having no package is not a problem in itself, because a DLL can be registered without
        // one. The checks of the class and its file decide whether the setup works.
        if (!package_)
        {
            Ok(L"Package", L"no installed package is recorded (no " + std::wstring(kPackageFolderValue) +
                               L" below HKCU or HKLM\\" + kPackageKey + L")");
            return;
        }
        const bool both = !packages_.perUser.empty() && !packages_.perMachine.empty();
        std::wstring text = both ? L"installed per user in " + packages_.perUser + L" and per machine in " +
                                       packages_.perMachine
                                 : (package_->perUser ? L"installed per user in " : L"installed per machine in ") +
                                       package_->folder;
        const std::wstring& registered = registration_.Effective();
        // PackageForFixes prefers the package whose DLL the class names, so a mismatch here means
        // that no recorded package's DLL is named. With both installed and a match, package_ tells
        // which of the two is in use.
        if (SamePath(registered, PackageServerPath(package_->folder, OwnMachine())))
        {
            if (!both)
                text += L"; the class names its DLL";
            else if (package_->perUser)
                text += L": Explorer uses the per-user one, whose class registration comes first; the per-machine "
                        L"one is shadowed for this user";
            else
                text += L": Explorer uses the per-machine one, whose DLL the class names; the per-user one is not "
                        L"registered in this view";
        }
        else if (!registered.empty())
            text += L"; the class names " + registered + L", so Explorer loads that DLL, not " +
                    (both ? L"either package's" : L"the package's");
        Ok(L"Package", text);
    }

    // Returns whether there is a class to go on with. Either hive is enough; when both have one,
    // both paths are shown, because the user's hides the machine's and the two may name different
    // DLLs.
    bool CheckClass()
    {
        const std::wstring inView = L" (" + view_ + L" view)";
        if (registration_.Effective().empty())
        {
            Problem(L"Class", L"the handler class " + ClassText() + L" is not registered in the " + view_ +
                                  L" view, per user or per machine",
                    RegisterFix());
            return false;
        }
        // "Software\Classes", as a key is named in text.
        const std::wstring classes(kClassesKey, std::size(kClassesKey) - 2);
        std::wstring text;
        if (!registration_.perUser.empty())
            text = L"registered per user in HKCU\\" + classes + inView + L": " + registration_.perUser;
        if (!registration_.perMachine.empty())
            text += (text.empty() ? L"registered per machine in HKLM\\" + classes + inView
                                  : L"; per machine too, in HKLM\\" + classes) +
                    L": " + registration_.perMachine;
        if (!registration_.perUser.empty() && !registration_.perMachine.empty())
            text += L"; the user's comes first";
        Ok(L"Class", text);
        return true;
    }

    bool CheckFile()
    {
        const std::wstring& dll = registration_.Effective();
        // Kept in the member for CheckMachine, which does not read the file again.
        dllFile_ = ReadModuleFile(dll);
        if (!dllFile_.exists)
        {
            Problem(L"DLL file", dll + L" is missing", RegisterFix());
            Skip(L"Architecture", L"not read from a missing file");
            return false;
        }
        // A DLL without a readable version still passes: the version is there for the reader, and
        // only the file's existence is tested.
        Ok(L"DLL file", dll + L" exists, file version " +
                            (dllFile_.version.empty() ? std::wstring(L"unknown") : dllFile_.version));
        return true;
    }

    bool CheckMachine()
    {
        // The DLL has to match this process, which stands for the programs that use the same
        // registry view. The result also guards CheckHandler, since a process cannot load a DLL of
        // another architecture.
        if (dllFile_.machine == OwnMachine())
        {
            Ok(L"Architecture", MachineText(dllFile_.machine) + L", as the " + view_ + L" view needs");
            return true;
        }
        std::wstring text = registration_.Effective() + L" is " + MachineText(dllFile_.machine) + L", but the " +
                            view_ + L" view needs the " + view_ + L" DLL: the programs of this view cannot load it";
        // Windows keeps the user's classes apart for each view; Wine keeps one for both.
        if (RunningUnderWine() && WindowsIs64Bit() && !registration_.perUser.empty())
            text += L"; under Wine alone this is what an install for the user of the x64 package leaves: Wine keeps "
                    L"one HKCU\\Software\\Classes\\CLSID for both views, where the class of the DLL written last "
                    L"stands for both, and Windows keeps one for each view";
        Problem(L"Architecture", text, RegisterFix());
        return false;
    }

    void CheckShellEntry(const ShellHandlerEntry& entry)
    {
        const std::wstring key = kClassesKey + entry.key;
        const std::wstring topic = L"Shell entry " + entry.itemType;
        const std::wstring& clsid = entry.handlerClass;
        // Naming the class in one of the two hives is enough, and the first hit ends the search.
        // The user's hive comes first, as it does when Windows merges both into HKEY_CLASSES_ROOT.
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        {
            const std::wstring named = DefaultValue(root, key);
            if (Lowered(named.c_str()) == Lowered(clsid.c_str()))
            {
                Ok(topic, RootText(root) + key + L" names the class");
                return;
            }
        }
        // In the fix, /ve writes the key's default value, the one DefaultValue read above, and /f
        // overwrites another class there without asking. The switch at the end names the registry
        // view, so that the entry lands where this program looks.
        Problem(topic, L"no " + key + L" below HKCU or HKLM names " + clsid + L", so the shell never asks the handler",
                L"reg add \"" + ClassesRoot() + entry.key + L"\" /ve /d \"" + clsid + L"\" /f " + OwnRegSwitch());
    }

    void CheckApproved(const ShellApproval& approval)
    {
        const std::wstring& clsid = approval.name;
        // A listing in either hive passes, but the fix below always names HKLM, the list that the
        // message ties to the policy.
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        {
            if (HasValue(root, approval.key.c_str(), clsid))
            {
                Ok(L"Approved", RootText(root) + approval.key + L" lists the class");
                return;
            }
        }
        Problem(L"Approved",
                L"HKLM\\" + approval.key + L" does not list " + clsid +
                    L": where the policy EnforceShellExtensionSecurity is set, Explorer loads only the handlers "
                    L"listed there",
                L"reg add \"HKLM\\" + approval.key + L"\" /v " + clsid + L" /f " + OwnRegSwitch());
    }

    // Explorer passes over a class listed there, whether the classic handler or the
    // Windows 11 command.
    void CheckBlocked()
    {
        // Each class is looked up in both hives, so up to four listings can turn up. They are
        // gathered into one line of the report with one combined fix.
        const struct
        {
            std::wstring clsid;
            const wchar_t* loaded;
        } classes[] = {{ClassText(), L"the handler"},
                       {ClassText(CLSID_LorvaneExplorerCommand), L"the Windows 11 command"}};
        std::wstring text;
        std::wstring fix;
        for (const auto& blockable : classes)
        {
            // Collects the places for this class only, while text and fix run on across both
            // classes. A class listed in both hives thus gives one sentence naming two keys, but
            // two delete commands.
            std::wstring keys;
            for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            {
                if (!HasValue(root, kBlockedKey, blockable.clsid))
                    continue;
                keys += (keys.empty() ? L"" : L" and ") + RootText(root) + kBlockedKey;
                // The commands are joined with "&&" so that one pasted line removes all listings;
                // the command prompt stops at the first that fails.
                fix += (fix.empty() ? L"" : L" && ") + (L"reg delete \"" + RootText(root) + kBlockedKey) +
                       L"\" /v " + blockable.clsid + L" /f " + OwnRegSwitch();
            }
            if (!keys.empty())
                text += (text.empty() ? L"" : L"; ") + keys + L" lists " + blockable.clsid +
                        L", so Explorer never loads " + blockable.loaded;
        }
        if (text.empty())
        {
            Ok(L"Blocked", L"neither HKLM nor HKCU\\" + std::wstring(kBlockedKey) +
                               L" lists the handler or the Windows 11 command");
            return;
        }
        Problem(L"Blocked", text + L"; a policy may have put it there, and may put it back", fix);
    }

    void CheckHandler()
    {
        ActivatedHandler handler;
        std::wstring error;
        // This creates the handler inside the present process, which is why Run calls it only
        // after the architecture was found to match. The error text comes from the step that
        // failed, and the handler object is let go when the method returns.
        if (FAILED(ActivateHandler(L"", handler, error)))
        {
            Problem(L"Handler", error, RegisterFix());
            return;
        }
        Ok(L"Handler", L"created as Explorer creates it (LoadLibrary, DllGetClassObject, "
                       L"IClassFactory::CreateInstance); it answers IShellExtInit and IContextMenu");
    }

    // Whether Lorvane is installed, so that picking an entry can start it.
    bool CheckInstallation()
    {
        wchar_t application[MAX_PATH] = {};
        // Each failure enters its own problem below, and the common part after the switch adds the
        // line for the application file. The path in the buffer is used only after Found.
        const InstallLookup lookup = LookUpInstalledFile(kApplicationFile, application);
        switch (lookup)
        {
        case InstallLookup::Found:
            break;
        case InstallLookup::NoProductKey:
            Problem(L"InstallLocation", L"no key HKLM\\" + std::wstring(kProductKey) + L" in the DLL's view",
                    LorvaneFix());
            break;
        case InstallLookup::NoInstallLocation:
            Problem(L"InstallLocation", L"HKLM\\" + std::wstring(kProductKey) + L" has no readable " +
                                            kInstallLocationValue + L" value",
                    LorvaneFix());
            break;
        case InstallLookup::Unusable:
            Problem(L"InstallLocation", std::wstring(kInstallLocationValue) + L" is empty, or too long for a whole path",
                    LorvaneFix());
            break;
        }
        if (lookup != InstallLookup::Found)
        {
            Skip(kApplicationFile, L"not looked for without an installation directory");
            return false;
        }
        const std::wstring path = application;
        // The lookup gives the path of the application file, so the part before the last backslash
        // is shown as the directory: "C:\App\run.exe" gives "C:\App".
        Ok(L"InstallLocation", L"names " + path.substr(0, path.find_last_of(L'\\')));
        if (IsExistingFile(path))
        {
            Ok(kApplicationFile, path + L" exists");
            return true;
        }
        // The directory is recorded but the file is not in it. Callers get false, as they do for a
        // failed lookup, since in both cases an entry has nothing to start.
        Problem(kApplicationFile, L"there is no " + path + L", so every entry ends in an error box", LorvaneFix());
        return false;
    }

    void CheckDefinition(bool lorvaneFound)
    {
        // The same search order as the handler's decides which file is judged, so the report
        // speaks of the copy the user's menu is built from.
        const DefinitionReport report = SearchLikeTheHandler();
        const std::wstring topic = L"ShellMenu.xml";
        // A copy that exists but did not load is the user's edit, silently passed over.
        for (const TriedLocation& location : report.tried)
        {
            // A place without a file is normal, as the search goes on to the next. A file that
            // exists but was refused is reported at once, even if a later copy loaded, because the
            // menu then shows something other than that file says.
            if (location.outcome == PlaceOutcome::NotLoaded && location.fileExists)
            {
                Problem(topic, location.path + L" is " + NotLoadedReason(location) + L"; the handler passes over it",
                        LvmenuCommand(OwnMachine(), L"check " + Quoted(location.path)));
                return;
            }
        }
        if (report.result != DefinitionSearchResult::Loaded)
        {
            // The first place tried is where the user is told to put a file, since a copy there is
            // found before the others. It stays empty when the search made no attempt, and the fix
            // then falls back to installing again.
            const std::wstring roaming = report.tried.empty() ? std::wstring() : report.tried.front().path;
            const std::wstring text = report.tried.empty()
                                          ? std::wstring(L"the handler's search could not start")
                                          : L"no copy loaded; the last place tried: " + Outcome(report.tried.back());
            // Without Lorvane a definition file gives entries that each end in an error box.
            if (!lorvaneFound)
                Problem(topic, text, LorvaneFix());
            else
                Problem(topic, text,
                        roaming.empty() ? std::wstring(L"install Lorvane again")
                                        : L"write a definition file to " + roaming + L", then " +
                                              LvmenuCommand(OwnMachine(), L"check " + Quoted(roaming)));
            return;
        }
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        // The size comes in two halves, and both must be zero: a file of exactly 4 GB has a low
        // half of 0 and a high half of 1. If the attributes cannot be read, the file counts as not
        // empty.
        const bool empty = ::GetFileAttributesExW(report.usedPath.c_str(), GetFileExInfoStandard, &data) &&
                           data.nFileSizeLow == 0 && data.nFileSizeHigh == 0;
        const DefinitionLint lint = LintDefinitionFile(report.usedPath, empty);
        const std::wstring text = report.usedPath + L" is used; lvmenu check: " + lint.summary;
        // Warnings pass here, as they do for the check command without --strict: two warnings and
        // no error give an OK line whose summary still mentions them.
        if (lint.checked && lint.errors == 0)
            Ok(topic, text);
        else
            Problem(topic, text, LvmenuCommand(OwnMachine(), L"check " + Quoted(report.usedPath)));
    }

    // Which of the two entries this user sees in which menu. Windows 11's first
    // context menu shows only the packaged command, and copies it into the classic
    // menus too, where it hides itself beside the classic handler's entry.
    void CheckWindows11(const PackageState& package)
    {
        // Before Windows 11 there is no second menu to explain. The line is entered as OK, and
        // CheckWindows11Package adds none, so older systems get one line on the subject.
        if (version_.build < kWindows11Build)
        {
            Ok(L"Windows 11", L"not this Windows (build " + std::to_wstring(version_.build) +
                                  L"): the classic Lorvane entry is in every context menu, the first one included");
            return;
        }
        const std::wstring build = L"build " + std::to_wstring(version_.build) + L": this user sees ";
        const std::wstring classicMenus = L"under \"Show more options\" (or Shift+F10), in a restored classic menu, in "
                                          L"other programs' Open and Save dialogs and in other file managers";
        const std::wstring classicAlone = build + L"the classic Lorvane entry alone, " + classicMenus;
        const std::wstring command = L"the Windows 11 command " + ClassText(CLSID_LorvaneExplorerCommand);
        // The command's class is tested before its package, because a registered package still
        // needs the class to produce an entry. A package that is not in order is no problem on
        // this line; the next check reports it with its own fix, so it is not counted twice.
        if (ReadClassRegistration(CLSID_LorvaneExplorerCommand).Effective().empty())
            Problem(L"Windows 11",
                    classicAlone + L"; " + command + L" is not registered, so the first context menu has no Lorvane "
                                                     L"entry",
                    RegisterFix() + L" (the DLL registers both classes), then its Windows 11 package: see README, "
                                    L"\"Windows 11\"");
        else if (package.verdict == PackageState::Verdict::Registered)
            Ok(L"Windows 11", build + command + L"'s Lorvane entry in the first context menu of files, folders, "
                                                L"drives and the navigation pane, and the classic entry " +
                                  classicMenus + L": one entry in each");
        else
            Ok(L"Windows 11", classicAlone + L"; the first context menu shows " + command +
                                  L"'s entry once its package is in order (see \"Windows 11 package\")");
    }

    // What lvmenu package status says, for the installed package's folder or, without
    // one, for the installation this lvmenu belongs to; below Windows 11, that there
    // is no package to have.
    PackageState Windows11PackageState() const
    {
        // Without a recorded package both perUser arguments are false, and the default locations
        // are searched instead. The member perUser_ is not used here, as it can also be true for a
        // class registered without a package.
        return CheckPackageState(package_ ? PackageLocationsIn(package_->folder) : DefaultPackageLocations(), version_,
                                 package_ && package_->perUser, RepairAdvice(package_ && package_->perUser));
    }

    void CheckWindows11Package(const PackageState& state)
    {
        if (version_.build < kWindows11Build)
            return;
        const wchar_t* topic = L"Windows 11 package";
        switch (state.verdict)
        {
        case PackageState::Verdict::Registered:
            Ok(topic, state.summary);
            break;
        // Entered as not checked, so a system without a package manager can still end with every
        // link holding.
        case PackageState::Verdict::NoPackageManager:
            Skip(topic, state.summary);
            break;
        // Each remaining verdict counts as a problem, including one added to the enum later, and
        // is expected to bring its own summary and fix.
        default:
            Problem(topic, state.summary, state.fix);
            break;
        }
    }

    // The const members are the snapshot that the checks share, and their order is the order in
    // which the constructor fills them. Only dllFile_ and links_ change during a run.
    const WindowsVersion version_;
    const ClassRegistration registration_;
    const InstalledPackages packages_;
    const std::optional<Package> package_;
    const bool perUser_;
    const std::wstring view_;
    const ShellEntryTable shellEntries_;
    ModuleFile dllFile_;
    std::vector<Link> links_;
};
}

int RunDoctorCommand(const std::vector<std::wstring>& arguments)
{
    // Only the end-of-options mark is accepted, even after another one, because the command takes
    // no operands. The loop ends before a Doctor exists, so a wrong argument is refused without
    // reading any state.
    for (const std::wstring& argument : arguments)
    {
        if (argument != kEndOfOptions)
            return UsageError(L"doctor", (IsOptionWord(argument) ? L"unknown option " : L"unexpected argument ") +
                                             argument);
    }
    return Doctor().Run();
}
