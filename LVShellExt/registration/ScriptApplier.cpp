#include "registration/ScriptApplier.h"

#include "win/Win32Handles.h"

namespace
{
constexpr REGSAM kKeyAccess = KEY_READ | KEY_WRITE | DELETE;

bool IsMissing(LSTATUS status)
{
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

HKEY PredefinedKey(ScriptRoot root)
{
    switch (root)
    {
    case ScriptRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case ScriptRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case ScriptRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case ScriptRoot::Users:
        return HKEY_USERS;
    case ScriptRoot::CurrentConfig:
        return HKEY_CURRENT_CONFIG;
    }
    return nullptr;
}

// The key a root of the script stands for. The predefined keys are used as they
// are, so that no access is asked for at the root itself; per-user class
// registrations live in HKCU\Software\Classes, which registering creates when it is
// missing. The key is null when unregistering finds nothing to remove.
LSTATUS OpenRoot(ScriptRoot root, ScriptMode mode, ClassesRootTarget classesRoot, RegKey& owner, HKEY& key)
{
    key = PredefinedKey(root);
    if (root != ScriptRoot::ClassesRoot || classesRoot != ClassesRootTarget::CurrentUser)
        return ERROR_SUCCESS;

    const wchar_t* const path = L"Software\\Classes";
    LSTATUS status = mode == ScriptMode::Register
                         ? ::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, kKeyAccess,
                                             nullptr, owner.Put(), nullptr)
                         : ::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, kKeyAccess, owner.Put());
    key = owner.Get();
    if (mode == ScriptMode::Unregister && IsMissing(status))
        status = ERROR_SUCCESS;
    return status;
}

LSTATUS WriteValue(HKEY key, const ScriptValue& value)
{
    if (value.type == REG_DWORD)
        return ::RegSetValueExW(key, value.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.number),
                                sizeof(value.number));
    const DWORD bytes = static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key, value.name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.text.c_str()),
                            bytes);
}

LSTATUS DeleteTree(HKEY parent, const std::wstring& name)
{
    const LSTATUS status = ::RegDeleteTreeW(parent, name.c_str());
    return IsMissing(status) ? ERROR_SUCCESS : status;
}

LSTATUS DeleteValue(HKEY key, const wchar_t* name)
{
    const LSTATUS status = ::RegDeleteValueW(key, name);
    return IsMissing(status) ? ERROR_SUCCESS : status;
}

LSTATUS RegisterKeys(HKEY parent, const std::vector<ScriptKey>& keys)
{
    for (const ScriptKey& entry : keys)
    {
        if (entry.mark == KeyMark::ForceRemove || entry.mark == KeyMark::Delete)
        {
            if (const LSTATUS status = DeleteTree(parent, entry.name); status != ERROR_SUCCESS)
                return status;
            if (entry.mark == KeyMark::Delete)
                continue;
        }

        RegKey key;
        LSTATUS status = ::RegCreateKeyExW(parent, entry.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kKeyAccess,
                                           nullptr, key.Put(), nullptr);
        if (status != ERROR_SUCCESS)
            return status;
        if (entry.defaultValue && (status = WriteValue(key.Get(), *entry.defaultValue)) != ERROR_SUCCESS)
            return status;
        for (const ScriptValue& value : entry.values)
        {
            if ((status = WriteValue(key.Get(), value)) != ERROR_SUCCESS)
                return status;
        }
        if ((status = RegisterKeys(key.Get(), entry.subkeys)) != ERROR_SUCCESS)
            return status;
    }
    return ERROR_SUCCESS;
}

LSTATUS IsEmptyKey(HKEY key, bool& empty)
{
    DWORD subkeys = 0;
    DWORD values = 0;
    const LSTATUS status = ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                              nullptr, nullptr, nullptr, nullptr);
    empty = subkeys == 0 && values == 0;
    return status;
}

LSTATUS UnregisterKeys(HKEY parent, const std::vector<ScriptKey>& keys)
{
    for (const ScriptKey& entry : keys)
    {
        if (entry.mark == KeyMark::Delete)
            continue;
        if (entry.mark == KeyMark::ForceRemove)
        {
            if (const LSTATUS status = DeleteTree(parent, entry.name); status != ERROR_SUCCESS)
                return status;
            continue;
        }

        RegKey key;
        LSTATUS status = ::RegOpenKeyExW(parent, entry.name.c_str(), 0, kKeyAccess, key.Put());
        if (IsMissing(status))
            continue;
        if (status != ERROR_SUCCESS)
            return status;
        if ((status = UnregisterKeys(key.Get(), entry.subkeys)) != ERROR_SUCCESS)
            return status;
        for (const ScriptValue& value : entry.values)
        {
            if ((status = DeleteValue(key.Get(), value.name.c_str())) != ERROR_SUCCESS)
                return status;
        }
        if (entry.mark == KeyMark::NoRemove)
            continue;

        if (entry.defaultValue && (status = DeleteValue(key.Get(), L"")) != ERROR_SUCCESS)
            return status;
        bool empty = false;
        if ((status = IsEmptyKey(key.Get(), empty)) != ERROR_SUCCESS)
            return status;
        key.Reset();
        if (empty)
        {
            status = ::RegDeleteKeyW(parent, entry.name.c_str());
            if (status != ERROR_SUCCESS && !IsMissing(status))
                return status;
        }
    }
    return ERROR_SUCCESS;
}
}

HRESULT ApplyRegistryScript(const RegistryScript& script, ScriptMode mode, ClassesRootTarget classesRoot)
{
    for (const ScriptRootKey& root : script.roots)
    {
        RegKey owner;
        HKEY key = nullptr;
        LSTATUS status = OpenRoot(root.root, mode, classesRoot, owner, key);
        if (status != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(status);
        if (!key)
            continue;
        status = mode == ScriptMode::Register ? RegisterKeys(key, root.keys) : UnregisterKeys(key, root.keys);
        if (status != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(status);
    }
    return S_OK;
}
