// The system's text for an error, as the error boxes give it as their reason.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win/SystemMessage.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
// The system's text as it stands, its inserts unfilled.
std::wstring RawText(DWORD code)
{
    LocalMemory buffer;
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    buffer.Reset(text);
    return length > 0 && text ? std::wstring(text, length) : std::wstring();
}

// Texts for a start that failed, which name the program through an insert: the reason
// is the text up to its first insert, without the blank or stop before it, and
// formatting it must not look for arguments that nobody passed.
TEST(SystemMessage, TextWithInsertsEndsBeforeTheFirstOne)
{
    for (DWORD code : {DWORD{ERROR_BAD_EXE_FORMAT}, DWORD{ERROR_INVALID_ORDINAL}})
    {
        SCOPED_TRACE(code);
        const std::wstring raw = RawText(code);
        const size_t insert = raw.find(L"%1");
        ASSERT_NE(std::wstring::npos, insert) << "the system's text " << ToUtf8(raw) << " has no insert";
        const std::wstring reason = SystemMessage(code);
        EXPECT_EQ(0u, raw.compare(0, reason.size(), reason)) << ToUtf8(reason);
        EXPECT_EQ(std::wstring::npos, raw.substr(reason.size(), insert - reason.size()).find_first_not_of(L" .:"))
            << ToUtf8(reason) << " does not end where the insert begins";
        // Where the system's text has words before its insert, they are the reason.
        if (raw.substr(0, insert).find_first_not_of(L" .:") != std::wstring::npos)
        {
            EXPECT_FALSE(reason.empty());
        }
    }
}
}
