// shell_entries_reg import|remove: the shell entries (registration/ShellEntries.h), read
// by the registrar, as a .reg file of the registration by hand, on standard output:
// import enters them, remove takes them back. The build writes both beside the DLL. The
// script must also read as the table that lvmenu doctor checks, so that a table the
// doctor cannot read fails the build. Exit code 1 when it does not, or when a .reg file
// cannot say what the script says.
#include <windows.h>

#include <string>
#include <string_view>

#include "registration/RegFile.h"
#include "registration/ShellEntries.h"
#include "win/Text.h"

namespace
{
constexpr wchar_t kImportComment[] =
    L"What the installer enters so that Explorer loads the Lorvane context-menu handler,\n"
    L"made from LVShellExt/ShellEntries.rgs. LVShellExt.dll never writes these entries\n"
    L"itself: register the DLL with regsvr32 first, then import this file as an administrator.";
constexpr wchar_t kRemoveComment[] =
    L"Takes back what the installer enters so that Explorer loads the Lorvane context-menu\n"
    L"handler, made from LVShellExt/ShellEntries.rgs. Unregister the DLL afterwards with\n"
    L"regsvr32 /u.";

// False when the bytes did not go out whole: a cut file must not pass for the entries.
bool Write(HANDLE out, std::string_view bytes)
{
    DWORD written = 0;
    return ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

int Fail(const std::wstring& message)
{
    Write(::GetStdHandle(STD_ERROR_HANDLE), ToUtf8(L"shell_entries_reg: " + message + L"\n"));
    return 1;
}
}

int wmain(int argc, wchar_t** argv)
{
    const std::wstring_view form = argc == 2 ? argv[1] : L"";
    if (form != L"import" && form != L"remove")
    {
        Write(::GetStdHandle(STD_ERROR_HANDLE), "usage: shell_entries_reg import|remove\n");
        return 2;
    }
    const ShellEntryTable table = ReadShellEntries();
    if (!table.error.empty())
        return Fail(L"the shell entries' script is no table of shell entries: " + table.error);
    const bool import = form == L"import";
    const RegFile file = WriteRegFile(ParseShellEntries().script, import ? ScriptMode::Register : ScriptMode::Unregister,
                                      import ? kImportComment : kRemoveComment);
    if (!file.error.empty())
        return Fail(file.error);
    if (!Write(::GetStdHandle(STD_OUTPUT_HANDLE), file.text))
        return Fail(L"the file could not be written out whole");
    return 0;
}
