// server_rows DLL MODULE: the registry rows that registering DLL writes, read from its
// own REGISTRY resources by the DLL's own registrar, one row a line of UTF-8:
//
//   HKCR<TAB>KEY<TAB>NAME<TAB>TYPE<TAB>VALUE
//
// with NAME empty for a key's default value, TYPE REG_SZ, REG_EXPAND_SZ or REG_DWORD,
// and MODULE in place of the DLL's path. build_msi.py makes the installer packages'
// Registry rows of it, so that the registrar stays the one reader of the scripts.
// NoRemove and ForceRemove keys become plain rows: an uninstall removes what the
// install wrote and then the keys left empty, as unregistering does. What a package
// cannot express fails with exit code 1.
//
// server_rows --shell-entries: in the same form, the rows of the shell entries that the
// packages write beside those (registration/ShellEntries.h), read by the same
// registrar; the root of those below HKEY_LOCAL_MACHINE is HKLM.
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ServerRegistration.h"
#include "registration/Registrar.h"
#include "registration/ShellEntries.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
struct RowError
{
    std::wstring message;
};

// False when the text did not go out whole: a cut table must not pass for the rows.
bool Write(HANDLE out, const std::wstring& text)
{
    const std::string bytes = ToUtf8(text);
    DWORD written = 0;
    return ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// A field of the table: tabs and line breaks would split it.
const std::wstring& Field(const std::wstring& text)
{
    if (text.find_first_of(L"\t\r\n") != std::wstring::npos)
        throw RowError{L"a tab or line break in " + text};
    return text;
}

// A root key's name in the rows: the short name a script gives it.
const wchar_t* RowRootName(ScriptRoot root)
{
    for (const ScriptRootName& name : kScriptRootNames)
    {
        if (name.root == root)
            return name.shortName;
    }
    return L"";
}

std::wstring Row(const wchar_t* root, const std::wstring& key, const ScriptValue& value)
{
    std::wstring row = root + (L"\t" + Field(key)) + L"\t" + Field(value.name) + L"\t";
    switch (value.type)
    {
    case REG_DWORD:
        return row + L"REG_DWORD\t" + std::to_wstring(value.number) + L"\n";
    case REG_EXPAND_SZ:
        return row + L"REG_EXPAND_SZ\t" + Field(value.text) + L"\n";
    default:
        return row + L"REG_SZ\t" + Field(value.text) + L"\n";
    }
}

void AddRows(const wchar_t* root, const std::wstring& parent, const ScriptKey& key, std::wstring& rows)
{
    const std::wstring path = parent.empty() ? key.name : parent + L"\\" + key.name;
    if (key.mark == KeyMark::Delete)
        throw RowError{L"the Delete key " + path + L" has no counterpart in a package"};
    if (key.defaultValue)
    {
        if (key.mark == KeyMark::NoRemove)
            throw RowError{L"the NoRemove key " + path + L" holds a value that the uninstall would remove"};
        rows += Row(root, path, *key.defaultValue);
    }
    for (const ScriptValue& value : key.values)
        rows += Row(root, path, value);
    for (const ScriptKey& subkey : key.subkeys)
        AddRows(root, path, subkey, rows);
}

// The rows of a script whose every root is one of those placed.
void AddScriptRows(const RegistryScript& script, std::initializer_list<ScriptRoot> placed, const std::wstring& origin,
                   std::wstring& rows)
{
    for (const ScriptRootKey& root : script.roots)
    {
        if (std::find(placed.begin(), placed.end(), root.root) == placed.end())
            throw RowError{origin + L" names a root that its rows cannot have"};
        for (const ScriptKey& key : root.keys)
            AddRows(RowRootName(root.root), L"", key, rows);
    }
}

std::wstring ServerRows(const wchar_t* dll, const wchar_t* module)
{
    const LibraryHandle server(::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!server)
        throw RowError{std::wstring(dll) + L" cannot be loaded"};
    CRegistrar registrar(ClassesRootTarget::Machine);
    if (FAILED(AddServerReplacements(registrar)) || FAILED(registrar.AddReplacement(L"MODULE", module)))
        throw RowError{L"the replacements could not be set"};
    std::wstring rows;
    for (UINT id : ServerScripts())
    {
        RegistryScript script;
        const std::wstring origin = L"the registry script " + std::to_wstring(id);
        if (FAILED(registrar.ReadResource(server.Get(), id, script)))
            throw RowError{origin + L" cannot be read"};
        AddScriptRows(script, {ScriptRoot::ClassesRoot}, origin, rows);
    }
    return rows;
}

std::wstring ShellEntryRows()
{
    const ShellEntriesTree parsed = ParseShellEntries();
    if (!parsed.error.empty())
        throw RowError{L"the shell entries' script cannot be read: " + parsed.error};
    std::wstring rows;
    AddScriptRows(parsed.script, {ScriptRoot::ClassesRoot, ScriptRoot::LocalMachine}, L"the shell entries' script",
                  rows);
    return rows;
}
}

int wmain(int argc, wchar_t** argv)
{
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    const bool shellEntries = argc == 2 && std::wstring_view(argv[1]) == L"--shell-entries";
    if (argc != 3 && !shellEntries)
    {
        Write(error, L"usage: server_rows DLL MODULE\n       server_rows --shell-entries\n");
        return 2;
    }
    try
    {
        if (Write(out, shellEntries ? ShellEntryRows() : ServerRows(argv[1], argv[2])))
            return 0;
        Write(error, L"server_rows: the rows could not be written out whole\n");
        return 1;
    }
    catch (const RowError& failure)
    {
        Write(error, L"server_rows: " + failure.message + L"\n");
        return 1;
    }
}
