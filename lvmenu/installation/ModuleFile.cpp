#include "installation/ModuleFile.h"

#include "console/ExistingFile.h"
#include "win/FileVersion.h"
#include "win/Win32Handles.h"

namespace
{
WORD ReadMachine(const std::wstring& path)
{
    const FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return IMAGE_FILE_MACHINE_UNKNOWN;
    IMAGE_DOS_HEADER dos = {};
    DWORD read = 0;
    if (!::ReadFile(file.Get(), &dos, sizeof(dos), &read, nullptr) || read != sizeof(dos) ||
        dos.e_magic != IMAGE_DOS_SIGNATURE)
        return IMAGE_FILE_MACHINE_UNKNOWN;
    LARGE_INTEGER offset = {};
    offset.QuadPart = dos.e_lfanew;
    struct
    {
        DWORD signature;
        IMAGE_FILE_HEADER header;
    } nt = {};
    if (!::SetFilePointerEx(file.Get(), offset, nullptr, FILE_BEGIN) ||
        !::ReadFile(file.Get(), &nt, sizeof(nt), &read, nullptr) || read != sizeof(nt) ||
        nt.signature != IMAGE_NT_SIGNATURE)
        return IMAGE_FILE_MACHINE_UNKNOWN;
    return nt.header.Machine;
}

std::wstring ReadVersion(const std::wstring& path)
{
    VS_FIXEDFILEINFO info = {};
    if (!ReadFileVersion(path.c_str(), info))
        return {};
    return std::to_wstring(HIWORD(info.dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info.dwFileVersionMS)) +
           L"." + std::to_wstring(HIWORD(info.dwFileVersionLS)) + L"." + std::to_wstring(LOWORD(info.dwFileVersionLS));
}
}

ModuleFile ReadModuleFile(const std::wstring& path)
{
    ModuleFile file;
    file.exists = IsExistingFile(path);
    if (!file.exists)
        return file;
    file.machine = ReadMachine(path);
    file.version = ReadVersion(path);
    return file;
}

WORD OwnMachine()
{
    return sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;
}

std::wstring MachineText(WORD machine)
{
    switch (machine)
    {
    case IMAGE_FILE_MACHINE_I386:
        return L"32-bit (x86)";
    case IMAGE_FILE_MACHINE_AMD64:
        return L"64-bit (x64)";
    case IMAGE_FILE_MACHINE_ARM64:
        return L"64-bit (ARM64)";
    case IMAGE_FILE_MACHINE_UNKNOWN:
        return L"not a Windows program file";
    default:
        break;
    }
    wchar_t text[32];
    ::wsprintfW(text, L"machine 0x%04X", machine);
    return text;
}

const wchar_t* Bitness(WORD machine)
{
    return machine == IMAGE_FILE_MACHINE_I386 ? L"32-bit" : L"64-bit";
}
