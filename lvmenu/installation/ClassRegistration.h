#pragma once

#include <windows.h>

#include <string>

#include "Guids.h"

// A CLSID as the registry spells it, braces included; the handler's by default.
std::wstring ClassText(REFCLSID clsid = CLSID_LorvaneContextHandler);

// Where the user's and the machine's class registrations live, below HKCU and HKLM;
// HKEY_CLASSES_ROOT shows the two merged on Windows.
inline constexpr wchar_t kClassesKey[] = L"Software\\Classes\\";

// A class's InprocServer32 server as this process's registry view records it.
struct ClassRegistration
{
    std::wstring perUser;    // HKCU\Software\Classes; empty when absent
    std::wstring perMachine; // HKLM\Software\Classes; empty when absent
    std::wstring shown;      // HKEY_CLASSES_ROOT, where CoCreateInstance looks

    // What Windows' merged view loads: the user's entry first.
    const std::wstring& Effective() const { return perUser.empty() ? perMachine : perUser; }
};

ClassRegistration ReadClassRegistration(REFCLSID clsid = CLSID_LorvaneContextHandler);

// The registry path of the class's InprocServer32 key below a classes key.
std::wstring ServerKeyPath(const std::wstring& classesKey, REFCLSID clsid = CLSID_LorvaneContextHandler);

bool SamePath(const std::wstring& a, const std::wstring& b);
