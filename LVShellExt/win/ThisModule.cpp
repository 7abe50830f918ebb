/*
 * Reads a module's file path into a buffer that doubles until the path fits whole.
 */
#include "win/ThisModule.h"

#include "win/LastError.h"

HRESULT ModulePath(HMODULE module, std::wstring& path)
{
    path.assign(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return LastErrorResult();
        // A cut path reports the full buffer size, so only a smaller length proves it whole.
        if (length < path.size())
        {
            path.resize(length);
            return S_OK;
        }
        if (path.size() >= 32768)
            return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        path.assign(path.size() * 2, L'\0');
    }
}
