#pragma once

#include <windows.h>

#include <string>

// What the header and the version resource of a DLL say, read without loading it.
struct ModuleFile
{
    bool exists = false;
    WORD machine = IMAGE_FILE_MACHINE_UNKNOWN; // unknown when the file is no PE image
    std::wstring version;                      // "2.1.0.0"; empty without a version resource
};

ModuleFile ReadModuleFile(const std::wstring& path);

// The machine this program itself was built for.
WORD OwnMachine();

// "32-bit (x86)", "64-bit (x64)", or what else the header names.
std::wstring MachineText(WORD machine);

// "32-bit" or "64-bit": the lvmenu, and the registry view, for that machine.
const wchar_t* Bitness(WORD machine);
