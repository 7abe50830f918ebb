#include "console/Console.h"

#include <windows.h>

#include "win/Text.h"

namespace
{
void WriteTo(DWORD which, const std::wstring& text)
{
    const HANDLE stream = ::GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE || text.empty())
        return;

    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(stream, &mode))
    {
        ::WriteConsoleW(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }

    const std::string bytes = ToUtf8(text);
    ::WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
}

void WriteOut(const std::wstring& text)
{
    WriteTo(STD_OUTPUT_HANDLE, text);
}

void WriteError(const std::wstring& text)
{
    WriteTo(STD_ERROR_HANDLE, text);
}
