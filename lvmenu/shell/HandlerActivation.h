#pragma once

#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <string>

#include "shellhost/ServerDll.h"
#include "win/ComPtr.h"

// A new handler object, made the way the shell makes one, and how that went.
struct ActivatedHandler
{
    // Declared first, so that the handler's interfaces are released before a DLL
    // loaded by path goes.
    std::unique_ptr<ServerDll> server;
    ComPtr<IShellExtInit> init;
    ComPtr<IContextMenu> menu;

    std::wstring how;         // one or more lines for the reader
    std::wstring moduleFile;  // the file the handler's code was really loaded from
};

// With a DLL path: LoadLibrary, DllGetClassObject, IClassFactory::CreateInstance.
// Without: CoCreateInstance of the handler's class, except where a per-user
// registration is not what HKEY_CLASSES_ROOT shows (Wine does not merge
// HKCU\Software\Classes into it): then the per-user InprocServer32 server is loaded
// by path, as Windows' merged view, where the user's entry comes first, would.
// The failing step's result, with `error` telling the reader what failed.
HRESULT ActivateHandler(const std::wstring& dllPath, ActivatedHandler& handler, std::wstring& error);
