#pragma once

#include <windows.h>

// What the package tests change in their own build of lvpackage
// (tests/packageregistration/TestSeams.cpp): lvpackage and lvmenu fix both
// (PackageSeams.cpp), so that the program an installer runs as the system reads nothing
// of the kind from its environment.

inline constexpr DWORD kDeploymentWaitLimit = 5 * 60 * 1000;
inline constexpr wchar_t kRuntimeLibrary[] = L"combase.dll";

// The longest wait for one operation of the package manager.
DWORD DeploymentWaitLimit();

// The System32 DLL that the Windows Runtime's functions are taken from.
const wchar_t* RuntimeLibrary();
