#pragma once

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "win/ComPtr.h"

// What the root command and its sub-commands have in common: the two interfaces
// Windows asks them for, the answers of a command that has nothing to say to a
// question, and the site Windows may hand each of them, from which message boxes
// take their owner window. Every command answers GetTitle and GetFlags itself.
class CSitedCommand : public IExplorerCommand, public IObjectWithSite
{
public:
    // The commands derive from this class alone, so it sits at their start and its
    // map serves them.
    static const QITAB* InterfaceMap() noexcept;

    // IExplorerCommand: no icon, tool tip, canonical name, action or sub-commands;
    // always enabled.
    STDMETHODIMP GetIcon(IShellItemArray* psiItemArray, LPWSTR* ppszIcon) override;
    STDMETHODIMP GetToolTip(IShellItemArray* psiItemArray, LPWSTR* ppszInfotip) override;
    STDMETHODIMP GetCanonicalName(GUID* pguidCommandName) override;
    STDMETHODIMP GetState(IShellItemArray* psiItemArray, BOOL fOkToBeSlow, EXPCMDSTATE* pCmdState) override;
    STDMETHODIMP Invoke(IShellItemArray* psiItemArray, IBindCtx* pbc) override;
    STDMETHODIMP EnumSubCommands(IEnumExplorerCommand** ppEnum) override;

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
