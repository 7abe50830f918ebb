#pragma once

#include <windows.h>

// The server's own registration: the AppID entry and the class entries of every
// object-map entry. Both run with the system's default locale as the thread locale
// and restore the caller's on every path; both stop at the first failure.
HRESULT RegisterServer();
HRESULT UnregisterServer();

// "user" (in any case, and nothing more) turns per-user registration on for good;
// then registers, taking back what a failed registration wrote, or unregisters.
HRESULT InstallServer(bool install, const wchar_t* commandLine);
