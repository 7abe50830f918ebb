/*
 * Turns status codes into text for messages. ResultText starts from the digits of HexCode, then
 * adds in parentheses the name found in kNames and, for failures, the system's message, so a code
 * with neither still prints as bare digits.
 */
#include "console/ResultText.h"

#include <cwchar>

namespace
{
struct NamedResult
{
    HRESULT code;
    const wchar_t* name;
};

const NamedResult kNames[] = {
    {S_OK, L"S_OK"},
    {S_FALSE, L"S_FALSE"},
    {E_INVALIDARG, L"E_INVALIDARG"},
    {E_FAIL, L"E_FAIL"},
    {E_POINTER, L"E_POINTER"},
    {E_NOINTERFACE, L"E_NOINTERFACE"},
    {E_OUTOFMEMORY, L"E_OUTOFMEMORY"},
    {E_NOTIMPL, L"E_NOTIMPL"},
    {E_UNEXPECTED, L"E_UNEXPECTED"},
    {CLASS_E_NOAGGREGATION, L"CLASS_E_NOAGGREGATION"},
    {CLASS_E_CLASSNOTAVAILABLE, L"CLASS_E_CLASSNOTAVAILABLE"},
    {REGDB_E_CLASSNOTREG, L"REGDB_E_CLASSNOTREG"},
    {CO_E_NOTINITIALIZED, L"CO_E_NOTINITIALIZED"},
};
}

std::wstring HexCode(unsigned long value)
{
    // Ten characters and the terminating null fit in 16.
    wchar_t text[16];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"0x%08lX", value);
    return text;
}

std::wstring ResultText(HRESULT result)
{
    std::wstring text = HexCode(static_cast<unsigned long>(result));
    std::wstring name;
    for (const NamedResult& known : kNames)
    {
        if (known.code == result)
            name = known.name;
    }
    // Success codes get no message, so S_FALSE reads 0x00000001 (S_FALSE).
    const std::wstring message = SUCCEEDED(result) ? std::wstring() : SystemMessage(static_cast<DWORD>(result));
    if (name.empty() && message.empty())
        return text;
    text += L" (" + name;
    if (!message.empty())
        text += (name.empty() ? L"" : L": ") + message;
    return text + L")";
}
