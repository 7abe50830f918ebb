// A DLL that the tests put beside lvpackage under the names of Windows DLLs: loaded, it
// appends where it was loaded from to the file that LV_PLANTED_LOG names, and refuses
// to stay, so that a program that took it ends at once instead of calling into it.
#include <windows.h>

#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
void RecordLoad(HINSTANCE instance)
{
    wchar_t log[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"LV_PLANTED_LOG", log, MAX_PATH) || !::GetModuleFileNameW(instance, path, MAX_PATH))
        return;
    const FileHandle file(::CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string line = ToUtf8(path) + "\n";
    DWORD written = 0;
    if (file)
        ::WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        RecordLoad(instance);
    return FALSE;
}
