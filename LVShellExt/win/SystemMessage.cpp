#include "win/SystemMessage.h"

#include "win/Win32Handles.h"

std::wstring SystemMessage(DWORD code)
{
    // The caller has no arguments for inserts: the text is cut before the first one
    // rather than shown with its placeholder.
    LocalMemory buffer;
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    buffer.Reset(text);
    if (length == 0 || !text)
        return {};
    std::wstring message(text, length);
    for (size_t percent = message.find(L'%'); percent != std::wstring::npos; percent = message.find(L'%', percent + 1))
    {
        if (percent + 1 < message.size() && message[percent + 1] >= L'1' && message[percent + 1] <= L'9')
        {
            message.resize(percent);
            break;
        }
    }
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                                message.back() == L'.'))
        message.pop_back();
    return message;
}
