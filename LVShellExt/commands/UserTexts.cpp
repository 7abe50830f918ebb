#include "commands/UserTexts.h"

#include "commands/ProductNames.h"
#include "win/SystemMessage.h"

namespace
{
// The first line says what failed; the system's reason, when it has one, follows
// after an empty line.
std::wstring WithReason(std::wstring text, DWORD error)
{
    const std::wstring reason = error != ERROR_SUCCESS ? SystemMessage(error) : std::wstring();
    if (!reason.empty())
        text += L"\r\n\r\n" + reason;
    return text;
}
}

std::wstring NotStartedText(const wchar_t* applicationPath, DWORD error)
{
    return WithReason(std::wstring(L"Could not start ") + applicationPath, error);
}

std::wstring TargetNotExpandedText(const wchar_t* target, DWORD error)
{
    return WithReason(std::wstring(L"Could not expand the script path ") + target, error);
}

std::wstring FileListNotWrittenText(DWORD error)
{
    return WithReason(L"Could not write the list of selected items to the temporary folder", error);
}

std::wstring CommandLineTooLongText(size_t longest)
{
    return L"Could not start the script: its command line would be longer than " + std::to_wstring(longest) +
           L" characters";
}

void ShowErrorBox(HWND owner, const std::wstring& text) noexcept
{
    ::MessageBoxW(owner, text.c_str(), kProductName, MB_OK | MB_ICONERROR);
}
