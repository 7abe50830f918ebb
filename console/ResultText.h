#pragma once

#include <windows.h>

#include <string>

#include "win/SystemMessage.h"

// An HRESULT as a reader wants it: the hexadecimal code, its name where it is a
// well-known one, and the system's message where there is one.
std::wstring ResultText(HRESULT result);

// "0x" and eight hexadecimal digits.
std::wstring HexCode(unsigned long value);
