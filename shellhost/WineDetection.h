#pragma once

#include <windows.h>

// Wine answers some shell calls differently from Windows; tests expect each host's answer.
inline bool RunningUnderWine()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}
