#pragma once

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "win/ComPtr.h"

// What the root command and its sub-commands have in common: the two interfaces
// Windows asks them for, and the site it may hand each of them, from which message
// boxes take their owner window.
class CSitedCommand : public IExplorerCommand, public IObjectWithSite
{
public:
    // The commands derive from this class alone, so it sits at their start and its
    // map serves them.
    static const QITAB* InterfaceMap() noexcept;

    // IObjectWithSite
    STDMETHODIMP SetSite(IUnknown* punkSite) override;
    STDMETHODIMP GetSite(REFIID riid, void** ppvSite) override;

protected:
    CSitedCommand() = default;
    ~CSitedCommand() = default;

    // The window of this command's site; null without a site or window.
    HWND SiteWindow() const noexcept;

private:
    ComPtr<IUnknown> site_;
};

// The window a site names; null for no site, or one without a window.
HWND WindowOfSite(IUnknown* site) noexcept;

// A text handed to Windows, which frees it.
HRESULT HandOutText(const wchar_t* text, LPWSTR* result) noexcept;

// The answer to a question a command has no answer for.
template <class T>
HRESULT NoAnswer(T** result) noexcept
{
    if (result)
        *result = nullptr;
    return E_NOTIMPL;
}
