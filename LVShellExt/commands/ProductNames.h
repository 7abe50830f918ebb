#pragma once

// The product's fixed names: what the user sees as its name, and where its files
// and its installation record are, from the names in Version.h.

#include "Version.h"

inline constexpr wchar_t kProductName[] = L"" LV_TITLE;

// The main application, in the installation directory.
inline constexpr wchar_t kApplicationFile[] = L"Lorvane.exe";

// Where the product's installer records the installation directory, below
// HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kProductKey[] = L"SOFTWARE\\" LV_COMPANY_NAME L"\\" LV_PRODUCT_NAME;
inline constexpr wchar_t kInstallLocationValue[] = L"InstallLocation";

// The definition file, and its folder below each application-data folder.
inline constexpr wchar_t kDefinitionFile[] = L"ShellMenu.xml";
inline constexpr wchar_t kDefinitionFolder[] = L"" LV_COMPANY_NAME L"\\" LV_PRODUCT_NAME;
