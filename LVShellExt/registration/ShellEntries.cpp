#include "registration/ShellEntries.h"

#include <utility>

#include "win/Text.h"

namespace
{
// The parent of every handler key, after its item type.
constexpr std::wstring_view kHandlerParent = L"\\shellex\\ContextMenuHandlers";

std::wstring Below(const std::wstring& parent, const std::wstring& name)
{
    return parent.empty() ? name : parent + L"\\" + name;
}

// The item type of a handler key below this parent; empty when the parent is not
// ITEMTYPE\shellex\ContextMenuHandlers.
std::wstring ItemType(const std::wstring& parent)
{
    if (parent.size() <= kHandlerParent.size())
        return {};
    const size_t at = parent.size() - kHandlerParent.size();
    return EqualsIgnoringAsciiCase(std::wstring_view(parent).substr(at), kHandlerParent) ? parent.substr(0, at)
                                                                                         : std::wstring();
}

bool IsHandlerEntry(const ScriptKey& key, const std::wstring& parent)
{
    return key.mark == KeyMark::ForceRemove && !ItemType(parent).empty() && key.defaultValue &&
           key.defaultValue->type == REG_SZ && key.values.empty() && key.subkeys.empty();
}

// The handler entries of keys below HKCR; an error names the first key that is none
// and leads to none.
std::wstring ReadHandlers(const std::vector<ScriptKey>& keys, const std::wstring& parent, ShellEntryTable& table)
{
    for (const ScriptKey& key : keys)
    {
        const std::wstring path = Below(parent, key.name);
        if (IsHandlerEntry(key, parent))
        {
            table.handlers.push_back({ItemType(parent), path, key.defaultValue->text});
            continue;
        }
        if (key.mark != KeyMark::NoRemove || key.defaultValue || !key.values.empty() || key.subkeys.empty())
            return L"HKCR\\" + path + L" is neither a handler entry (a ForceRemove key "
                                      L"ITEMTYPE\\shellex\\ContextMenuHandlers\\NAME with its handler's CLSID as its "
                                      L"default value alone) nor a NoRemove key above one";
        if (std::wstring error = ReadHandlers(key.subkeys, path, table); !error.empty())
            return error;
    }
    return {};
}

// The approvals of keys below HKLM; an error names the first key that holds none and
// leads to none, or a value that is not a string.
std::wstring ReadApprovals(const std::vector<ScriptKey>& keys, const std::wstring& parent, ShellEntryTable& table)
{
    for (const ScriptKey& key : keys)
    {
        const std::wstring path = Below(parent, key.name);
        if (key.mark != KeyMark::NoRemove || key.defaultValue || (key.values.empty() && key.subkeys.empty()))
            return L"HKLM\\" + path + L" is no NoRemove key with approvals or keys below that hold them";
        for (const ScriptValue& value : key.values)
        {
            if (value.type != REG_SZ)
                return L"HKLM\\" + path + L": the approval " + value.name + L" is no string value";
            table.approvals.push_back({path, value.name, value.text});
        }
        if (std::wstring error = ReadApprovals(key.subkeys, path, table); !error.empty())
            return error;
    }
    return {};
}

std::wstring ReadRoot(const ScriptRootKey& root, ShellEntryTable& table)
{
    switch (root.root)
    {
    case ScriptRoot::ClassesRoot:
        return ReadHandlers(root.keys, L"", table);
    case ScriptRoot::LocalMachine:
        return ReadApprovals(root.keys, L"", table);
    default:
        return L"the shell entries go below HKCR and HKLM alone";
    }
}
}

ShellEntriesTree ParseShellEntries(std::wstring_view script)
{
    ScriptParseResult parsed = ParseRegistryScript(script, {});
    if (parsed.error)
        return {{}, L"line " + std::to_wstring(parsed.error->line) + L": " + parsed.error->message};
    return {std::move(parsed.script), {}};
}

ShellEntryTable ReadShellEntries(std::wstring_view script)
{
    ShellEntryTable table;
    const ShellEntriesTree parsed = ParseShellEntries(script);
    table.error = parsed.error;
    for (auto root = parsed.script.roots.begin(); table.error.empty() && root != parsed.script.roots.end(); ++root)
        table.error = ReadRoot(*root, table);
    if (!table.error.empty())
    {
        table.handlers.clear();
        table.approvals.clear();
    }
    return table;
}
