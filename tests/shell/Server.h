#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "xml/ComPtr.h"

// Folder of the running test program, with a trailing backslash.
std::wstring TestProgramDirectory();

// The built LVShellExt.dll: one folder above the test programs.
std::wstring ServerDllPath();

// The real DLL, loaded by path and driven through its exports, as the shell does.
class ServerDll
{
public:
    ServerDll();
    ~ServerDll();
    ServerDll(const ServerDll&) = delete;
    ServerDll& operator=(const ServerDll&) = delete;

    HMODULE Handle() const { return module_; }
    // An export, to be cast to its own function type.
    void* Export(const char* name) const;

    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** result) const;
    HRESULT CanUnloadNow() const;

private:
    HMODULE module_;
};

// The DLL as the test program keeps it loaded from the first use on.
ServerDll& Server();

// A new handler object, initialised with the selection, seen through IContextMenu.
// Fails the current test when any step fails.
ComPtr<IContextMenu> NewHandler(IDataObject* selection);
