#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "shell/ServerDll.h"
#include "win/ComPtr.h"

// The DLL as the test program keeps it loaded from the first use on.
ServerDll& Server();

// A new handler object, initialised with the selection, seen through IContextMenu.
// Fails the current test when any step fails.
ComPtr<IContextMenu> NewHandler(IDataObject* selection);
