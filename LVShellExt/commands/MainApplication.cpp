#include "commands/MainApplication.h"

#include <shellapi.h>

#include "commands/UserTexts.h"

namespace
{
// ShellExecuteW answers a failure with a small code of its own; where the thread's
// last error does not say more, it becomes the system error that means the same.
DWORD ShellExecuteError(INT_PTR result, DWORD lastError) noexcept
{
    if (lastError != ERROR_SUCCESS)
        return lastError;
    switch (result)
    {
    case 0:
        return ERROR_OUTOFMEMORY;
    case SE_ERR_SHARE:
        return ERROR_SHARING_VIOLATION;
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
        return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND:
        return ERROR_DLL_NOT_FOUND;
    default:
        // The file, path, access and format codes are the system's own numbers.
        return static_cast<DWORD>(result);
    }
}
}

bool FitsCommandLine(size_t applicationPathLength, size_t parametersLength) noexcept
{
    constexpr size_t kQuotesBlankAndNull = 4;
    if (applicationPathLength >= kMaxCommandLine || parametersLength >= kMaxCommandLine)
        return false;
    return applicationPathLength + parametersLength + kQuotesBlankAndNull <= kMaxCommandLine;
}

DWORD StartMainApplication(const wchar_t* applicationPath, const wchar_t* parameters) noexcept
{
    ::SetLastError(ERROR_SUCCESS);
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", applicationPath, parameters, nullptr, SW_SHOWNORMAL));
    // Above 32 means handed over.
    if (result > 32)
        return ERROR_SUCCESS;
    return ShellExecuteError(result, ::GetLastError());
}

std::wstring ApplicationCommandLine(const wchar_t* applicationPath, const wchar_t* parameters)
{
    return L"\"" + std::wstring(applicationPath) + L"\" " + parameters;
}

std::wstring StartMenuEditor(const wchar_t* applicationPath)
{
    const DWORD started = StartMainApplication(applicationPath, kMenuEditorParameters);
    return started == ERROR_SUCCESS ? std::wstring() : NotStartedText(applicationPath, started);
}
