#include <climits>
#include <string>

#include "commands/UserTexts.h"
#include "handler/ContextHandler.h"
#include "win/ComBoundary.h"

namespace
{
// The shell keeps command offsets in 16 bits, as the popup's numbering does.
constexpr UINT_PTR kLargestOffset = 0xFFFF;

// The copy functions count in int; a larger capacity is more room than any help line needs.
int CopyCapacity(UINT capacity) noexcept
{
    return capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
}

// The text in the thread's ANSI code page, cut to the capacity. The converter
// itself says how many bytes it needs: a multi-byte code page takes more than one
// per character. A text that cannot be converted leaves an empty string.
void CopyNarrow(const wchar_t* text, CHAR* buffer, UINT capacity)
{
    std::string converted;
    const int size = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size > 0)
    {
        converted.resize(size);
        if (::WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, &converted[0], size, nullptr, nullptr) == 0)
            converted.clear();
    }
    ::lstrcpynA(buffer, converted.c_str(), CopyCapacity(capacity));
}
}

STDMETHODIMP CLorvaneContextHandler::GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, CHAR* pszName, UINT cchMax)
{
    return GuardedCall([&]() -> HRESULT {
        if (uType != GCS_HELPTEXTA && uType != GCS_HELPTEXTW)
            return E_INVALIDARG;
        if (!pszName && cchMax > 0)
            return E_INVALIDARG;

        // Without a help line the caller's buffer stays exactly as it was.
        const wchar_t* text = HelpTextFor(idCmd);
        if (!text || cchMax == 0)
            return S_OK;

        if (uType == GCS_HELPTEXTW)
            ::lstrcpynW(reinterpret_cast<wchar_t*>(pszName), text, CopyCapacity(cchMax));
        else
            CopyNarrow(text, pszName, cchMax);
        return S_OK;
    });
}

const wchar_t* CLorvaneContextHandler::HelpTextFor(UINT_PTR offset) const noexcept
{
    if (offset > kLargestOffset)
        return nullptr;
    if (offset == menuEditorCommandId)
        return kMenuEditorHelp;
    if (offset == aboutCommandId)
        return kAboutHelp;

    const MenuCommand* command = FindCommand(commands, static_cast<UINT>(offset));
    return command ? HelpLineOf(*command) : nullptr;
}
