#include "shellhost/ShellFolders.h"

namespace
{
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
}

bool ReadShellFolder(const wchar_t* name, std::wstring& value)
{
    wchar_t text[MAX_PATH * 2] = {};
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                       nullptr, text, &bytes) != ERROR_SUCCESS)
        return false;
    value = text;
    return true;
}

LSTATUS WriteShellFolder(const wchar_t* name, const std::wstring& path)
{
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, name, REG_EXPAND_SZ, path.c_str(),
                             static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

void RemoveShellFolder(const wchar_t* name)
{
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, name);
}

ShellFolderRedirect::ShellFolderRedirect(const wchar_t* name, const std::wstring& path)
    : name_(name), hadValue_(ReadShellFolder(name, savedValue_)), status_(WriteShellFolder(name, path))
{
}

ShellFolderRedirect::~ShellFolderRedirect()
{
    if (hadValue_)
        WriteShellFolder(name_, savedValue_);
    else
        RemoveShellFolder(name_);
}
