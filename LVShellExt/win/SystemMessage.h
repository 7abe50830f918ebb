#pragma once

#include <windows.h>

#include <string>

// The system's text for an error code, without the line break and full stop that
// end it, and cut before an insert such as %1; empty when the system has none.
std::wstring SystemMessage(DWORD code);
