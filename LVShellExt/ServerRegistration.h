#pragma once

#include <windows.h>

#include <vector>

#include "registration/Registrar.h"

// The REGISTRY resources the registration runs, in its order: the AppID's, then each
// object-map entry's. Unregistration runs them in the reverse order.
std::vector<UINT> ServerScripts();

// Gives a registrar the replacements every one of those scripts receives (MODULE
// aside, which names the module that holds the script).
HRESULT AddServerReplacements(CRegistrar& registrar);

// The server's own registration: the AppID entry and the class entries of every
// object-map entry. Both run with the system's default locale as the thread locale
// and restore the caller's on every path; both stop at the first failure.
HRESULT RegisterServer();
HRESULT UnregisterServer();

// "user" (in any case, and nothing more) turns per-user registration on for good;
// then registers, taking back what a failed registration wrote, or unregisters.
HRESULT InstallServer(bool install, const wchar_t* commandLine);
