/*
 * Turns registry trees into sorted lines of text, searches them for a text, and writes or deletes
 * entries, so that a test can compare a whole tree with a list of strings. Snapshot opens a key,
 * AddLines walks it depth first through Values and SubkeyNames, and Sorted makes the result
 * independent of the order in which the registry enumerates. ShellEntriesNaming takes a similar
 * walk through FindText but reports only what lies in shell keys. The reading functions treat a
 * key that cannot be opened as an absent one, while PutString and DeleteKeyTree raise test
 * failures.
 */
#include "RegistryProbe.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>

#include "win/Win32Handles.h"

namespace
{
// Any failure gives an empty RegKey, a refused access just like an absent key, so callers test the
// result as a bool.
RegKey OpenKey(HKEY root, const std::wstring& path, REGSAM view = 0)
{
    RegKey key;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS)
        key.Reset();
    return key;
}

// The names are gathered before the caller descends, so no enumeration stays open during the
// recursion. Any error ends the list, not only the end of the keys.
std::vector<std::wstring> SubkeyNames(HKEY key)
{
    std::vector<std::wstring> names;
    // The registry allows 255 characters in a key name; one more holds the terminating null.
    wchar_t name[256];
    for (DWORD index = 0;; ++index)
    {
        // Set anew on each turn, because the call overwrites it with the length of the name it
        // found.
        DWORD length = ARRAYSIZE(name);
        if (::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return names;
        names.emplace_back(name, length);
    }
}

// A value as the registry stores it: the data are raw bytes, with whatever terminating nulls the
// writer included.
struct Value
{
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Sizes the buffers by the longest name and the largest data of the key, then enumerates until the
// first error.
std::vector<Value> Values(HKEY key)
{
    std::vector<Value> values;
    DWORD maxName = 0;
    DWORD maxData = 0;
    ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData, nullptr,
                       nullptr);
    for (DWORD index = 0;; ++index)
    {
        Value value;
        // The queried maximum leaves out the terminating null, which the enumeration also writes.
        std::vector<wchar_t> name(maxName + 1);
        DWORD nameLength = maxName + 1;
        // The spare character keeps the buffer from being empty when maxData is 0. The call is
        // told of maxData bytes only.
        value.data.resize(maxData + sizeof(wchar_t));
        DWORD dataLength = maxData;
        if (::RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &value.type, value.data.data(),
                            &dataLength) != ERROR_SUCCESS)
            return values;
        value.name.assign(name.data(), nameLength);
        // Cut back to the bytes really read: a 4-byte number in a key whose largest value has 20
        // bytes ends with 4, which the size check in DataText relies on.
        value.data.resize(dataLength);
        values.push_back(std::move(value));
    }
}

std::wstring StringData(const Value& value)
{
    // The length comes from the byte count, so data without a terminating null are read no further
    // than they go. An odd last byte is dropped.
    std::wstring text(reinterpret_cast<const wchar_t*>(value.data.data()), value.data.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

std::wstring DataText(const Value& value)
{
    switch (value.type)
    {
    case REG_SZ:
        return StringData(value);
    case REG_EXPAND_SZ:
        return L"expand:" + StringData(value);
    case REG_DWORD:
    {
        DWORD number = 0;
        // Data of another length are not copied, and the line then shows 0.
        if (value.data.size() == sizeof(number))
            memcpy(&number, value.data.data(), sizeof(number));
        return L"dword:" + std::to_wstring(number);
    }
    default:
        return L"type " + std::to_wstring(value.type) + L", " + std::to_wstring(value.data.size()) + L" bytes";
    }
}

// The prefix carries the path down from the starting key and ends with a backslash unless empty:
// value V of Sub in App becomes "App\Sub\V = ...".
void AddLines(HKEY key, const std::wstring& prefix, std::vector<std::wstring>& lines)
{
    for (const Value& value : Values(key))
        lines.push_back(prefix + (value.name.empty() ? L"@" : value.name) + L" = " + DataText(value));
    for (const std::wstring& name : SubkeyNames(key))
    {
        lines.push_back(prefix + name + L"\\");
        if (RegKey subkey = OpenKey(key, name))
            AddLines(subkey.Get(), prefix + name + L"\\", lines);
    }
}

// Ignores case, as the registry does in its names.
bool HoldsText(const std::wstring& haystack, const std::wstring& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), [](wchar_t a, wchar_t b) {
               return ::towupper(a) == ::towupper(b);
           }) != haystack.end();
}

// inShellKey tells whether this key is a shell key or lies below one. Outside such a key the
// values are not looked at, but the walk still goes down, since a shell key may come at any depth.
void FindText(HKEY key, const std::wstring& path, const std::wstring& text, bool inShellKey,
              std::vector<std::wstring>& hits)
{
    if (inShellKey)
    {
        for (const Value& value : Values(key))
        {
            if (HoldsText(value.name, text))
                hits.push_back(path + L": value name " + value.name);
            if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && HoldsText(StringData(value), text))
                hits.push_back(path + L": data of " + (value.name.empty() ? L"@" : value.name));
        }
    }
    for (const std::wstring& name : SubkeyNames(key))
    {
        // Once true it stays true for the whole subtree. The shell key's own name is searched as
        // well.
        const bool shellKey = inShellKey ||
                              ::CompareStringOrdinal(name.c_str(), -1, L"shellex", -1, TRUE) == CSTR_EQUAL ||
                              ::CompareStringOrdinal(name.c_str(), -1, L"shell", -1, TRUE) == CSTR_EQUAL;
        if (shellKey && HoldsText(name, text))
            hits.push_back(path + L"\\" + name);
        if (RegKey subkey = OpenKey(key, name))
            FindText(subkey.Get(), path + L"\\" + name, text, shellKey, hits);
    }
}
}

std::wstring GuidText(REFGUID guid)
{
    // The braced text has 38 characters and a null, so 40 are enough.
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, ARRAYSIZE(text));
    return text;
}

bool KeyExists(HKEY root, const std::wstring& path, REGSAM view)
{
    return static_cast<bool>(OpenKey(root, path, view));
}

std::vector<std::wstring> Snapshot(HKEY root, const std::wstring& path, REGSAM view)
{
    std::vector<std::wstring> lines;
    if (RegKey key = OpenKey(root, path, view))
        AddLines(key.Get(), L"", lines);
    return Sorted(std::move(lines));
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

void PutString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& data, REGSAM view)
{
    RegKey key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                               KEY_READ | KEY_WRITE | view, nullptr, key.Put(), nullptr))
        << "creating " << path;
    // A null name stops here with the key created, while an empty name writes the default value.
    if (name)
    {
        // REG_SZ data count the terminating null: "left" takes 5 characters, 10 bytes.
        const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes));
    }
}

void DeleteKeyTree(HKEY root, const std::wstring& path, REGSAM view)
{
    // The tree below the key first, then the key itself, both in the view asked for.
    RegKey key;
    LSTATUS status = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WRITE | DELETE | view, key.Put());
    // With a null subkey this empties the key but leaves the key itself, which the next call
    // removes.
    if (status == ERROR_SUCCESS)
        status = ::RegDeleteTreeW(key.Get(), nullptr);
    if (status == ERROR_SUCCESS)
        status = ::RegDeleteKeyExW(root, path.c_str(), view, 0);
    // An absent key counts as deleted, so fixtures can clean up before anything was written.
    EXPECT_TRUE(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) << "deleting " << path << ": " << status;
}

std::vector<std::wstring> ShellEntriesNaming(HKEY root, const std::wstring& path, const std::wstring& text)
{
    std::vector<std::wstring> hits;
    if (RegKey key = OpenKey(root, path))
        FindText(key.Get(), path, text, false, hits);
    return hits;
}
