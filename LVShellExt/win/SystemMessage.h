#pragma once

#include <windows.h>

#include <string>

// The system's text for an error code, without the line break and full stop that
// end it; empty when the system has none.
std::wstring SystemMessage(DWORD code);
