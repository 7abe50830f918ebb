#include "commands/MainApplication.h"

#include <shellapi.h>

bool FitsCommandLine(size_t applicationPathLength, size_t parametersLength) noexcept
{
    constexpr size_t kQuotesBlankAndNull = 4;
    if (applicationPathLength >= kMaxCommandLine || parametersLength >= kMaxCommandLine)
        return false;
    return applicationPathLength + parametersLength + kQuotesBlankAndNull <= kMaxCommandLine;
}

void StartMainApplication(const wchar_t* applicationPath, const wchar_t* parameters) noexcept
{
    ::ShellExecuteW(nullptr, L"open", applicationPath, parameters, nullptr, SW_SHOWNORMAL);
}
