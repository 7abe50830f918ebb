#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The account the process runs as, read from its token: the package manager's current
// user, and the one account beside the trusted ones that may change what the program
// reads (WriteAccess.h).
class ProcessAccount
{
public:
    ProcessAccount();

    // S_OK, or why the token could not be read.
    HRESULT Result() const noexcept { return result_; }
    // Null when the token could not be read.
    PSID Sid() const noexcept;

private:
    std::vector<BYTE> buffer_;
    HRESULT result_ = S_OK;
};

// The SID's text form, "S-1-5-18".
HRESULT SidString(PSID sid, std::wstring& text);
