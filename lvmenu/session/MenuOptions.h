#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The options `show` and `pick` share, and what is left after them.
struct MenuOptions
{
    std::wstring dllPath;  // empty: activate the registered class through COM
    UINT firstId = 1;      // idCmdFirst; idCmdLast is always kLastCommandId
    bool explain = false;  // show only
    std::wstring draftFile; // a draft, judged by lvmenu's copy of the rules instead of the DLL
    std::vector<std::wstring> positional;
};

// The top of the range the shell's own view grants its handlers.
inline constexpr UINT kLastCommandId = 0x7FFF;

// False, with a message for the user, on an unknown or incomplete option. "--" ends
// the options; what follows is positional, dashes and all.
bool ParseMenuOptions(const std::vector<std::wstring>& arguments, bool showOptions, MenuOptions& options,
                      std::wstring& error);

// A plain decimal number within [low, high]; false for anything else.
bool ParseNumber(const std::wstring& text, unsigned long low, unsigned long high, unsigned long& value);
