#include "win/SystemMessage.h"

#include "win/Win32Handles.h"

std::wstring SystemMessage(DWORD code)
{
    // Inserts are ignored: the caller has no arguments for them.
    LocalMemory buffer;
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    buffer.Reset(text);
    if (length == 0 || !text)
        return {};
    std::wstring message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                                message.back() == L'.'))
        message.pop_back();
    return message;
}
