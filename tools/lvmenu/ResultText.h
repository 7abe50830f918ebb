#pragma once

#include <windows.h>

#include <string>

// An HRESULT as a reader wants it: the hexadecimal code, its name where it is a
// well-known one, and the system's message where there is one.
std::wstring ResultText(HRESULT result);

// The system's text for an error code, without the line break and full stop that end
// it; empty when the system has none.
std::wstring SystemMessage(DWORD code);

// "0x" and eight hexadecimal digits.
std::wstring HexCode(unsigned long value);
