#pragma once

#include <windows.h>

#include <string>

// The user's shell folders as the registry records them, unexpanded: the values that
// the folder lookup rereads on every call, so a redirect takes effect at once.
bool ReadShellFolder(const wchar_t* name, std::wstring& value);
LSTATUS WriteShellFolder(const wchar_t* name, const std::wstring& path);
void RemoveShellFolder(const wchar_t* name);

// Points one of the user's shell folders at a path while the owner lives; then puts
// back the value that was there, or removes the one that was not.
class ShellFolderRedirect
{
public:
    ShellFolderRedirect(const wchar_t* name, const std::wstring& path);
    ~ShellFolderRedirect();
    ShellFolderRedirect(const ShellFolderRedirect&) = delete;
    ShellFolderRedirect& operator=(const ShellFolderRedirect&) = delete;

    // How writing the redirect went.
    LSTATUS Status() const noexcept { return status_; }

private:
    const wchar_t* name_;
    // Before the flag: reading the saved value fills it.
    std::wstring savedValue_;
    bool hadValue_;
    LSTATUS status_;
};
