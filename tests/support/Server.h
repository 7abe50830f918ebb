#pragma once

#include <windows.h>
#include <shlobj.h>

#include "shellhost/ServerDll.h"
#include "win/ComPtr.h"

// The built DLL as the test program keeps it loaded from the first use on.
ServerDll& Server();

// A new handler object, initialised with the selection, seen through IContextMenu.
// Fails the current test when any step fails.
ComPtr<IContextMenu> NewHandler(IDataObject* selection);

// A new root of the Windows 11 menu, the DLL's Explorer command. Fails the current
// test when it cannot be made.
ComPtr<IExplorerCommand> NewExplorerCommand();
