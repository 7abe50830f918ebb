#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registration/ScriptParser.h"

// The shell entries: the keys that make Explorer ask the context-menu handler for each
// kind of item, and the handler's value in the shell's list of approved extensions.
// The installer writes them (the packages' rows, and the .reg files of the
// registration by hand); the DLL never does. They are written once, as a registry
// script beside the DLL's own, LVShellExt/ShellEntries.rgs, which the build compiles
// in here.

// A handler key below the classes root (HKCR, or HKCU\Software\Classes per user).
struct ShellHandlerEntry
{
    std::wstring itemType;      // the kind of item: "*", "Directory", "Directory\Background"...
    std::wstring key;           // ITEMTYPE\shellex\ContextMenuHandlers\NAME
    std::wstring handlerClass;  // the key's default value: the handler's CLSID in braces
};

// A value below HKEY_LOCAL_MACHINE (or HKCU per user): the approved list's.
struct ShellApproval
{
    std::wstring key;
    std::wstring name;  // the handler's CLSID in braces
    std::wstring text;  // the handler's name
};

struct ShellEntryTable
{
    std::vector<ShellHandlerEntry> handlers;
    std::vector<ShellApproval> approvals;
    std::wstring error;  // why the script is no table of shell entries; both lists are then empty
};

// The registry script of the shell entries, as written.
std::wstring_view ShellEntriesScript();

// The script as the registrar reads it, with no replacements.
struct ShellEntriesTree
{
    RegistryScript script;
    std::wstring error;  // where and why the script is malformed; the tree is then empty
};

ShellEntriesTree ParseShellEntries(std::wstring_view script = ShellEntriesScript());

// The script read as the table, in its order. Below HKCR every key holding a value is
// a handler entry: ForceRemove, named ITEMTYPE\shellex\ContextMenuHandlers\NAME, with
// a string default value alone; the keys above it are NoRemove. Below HKLM every value
// is an approval: a named string value of a NoRemove key. Anything else is an error,
// as is a key that leads to no entry.
ShellEntryTable ReadShellEntries(std::wstring_view script = ShellEntriesScript());
