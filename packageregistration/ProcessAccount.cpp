/*
 * Reads the process's user from its token and turns SIDs into text.
 */
#include "ProcessAccount.h"

#include <sddl.h>

#include "win/LastError.h"
#include "win/Win32Handles.h"

ProcessAccount::ProcessAccount()
{
    KernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put()))
    {
        result_ = LastErrorResult();
        return;
    }
    // The first call is expected to fail and only reports the size needed.
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    buffer_.resize(size);
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, buffer_.data(), size, &size))
    {
        result_ = LastErrorResult();
        // An empty buffer is how Sid() recognises the failure.
        buffer_.clear();
    }
}

PSID ProcessAccount::Sid() const noexcept
{
    // The SID lies inside buffer_, so the pointer lasts only as long as this object.
    return buffer_.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(buffer_.data())->User.Sid;
}

HRESULT SidString(PSID sid, std::wstring& text)
{
    wchar_t* converted = nullptr;
    if (!::ConvertSidToStringSidW(sid, &converted))
        return LastErrorResult();
    const LocalMemory owned(converted);
    text = converted;
    return S_OK;
}
