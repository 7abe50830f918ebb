/*
 * Gives Explorer commands their shared base: the interface table, the site they keep, and default
 * answers that a derived command overrides where it has more to say. SetSite stores the site, and
 * SiteWindow later asks it for its window. HandOutText copies text for a caller to own.
 */
#include "windows11/SitedCommand.h"

const QITAB* CSitedCommand::InterfaceMap() noexcept
{
    // The empty entry ends the table; a search for an interface stops there.
    static const QITAB map[] = {
        QITABENT(CSitedCommand, IExplorerCommand),
        QITABENT(CSitedCommand, IObjectWithSite),
        {},
    };
    return map;
}

STDMETHODIMP CSitedCommand::GetIcon(IShellItemArray*, LPWSTR* ppszIcon)
{
    return NoAnswer(ppszIcon);
}

STDMETHODIMP CSitedCommand::GetToolTip(IShellItemArray*, LPWSTR* ppszInfotip)
{
    return NoAnswer(ppszInfotip);
}

STDMETHODIMP CSitedCommand::GetCanonicalName(GUID* pguidCommandName)
{
    if (pguidCommandName)
        *pguidCommandName = GUID_NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CSitedCommand::GetState(IShellItemArray*, BOOL, EXPCMDSTATE* pCmdState)
{
    if (!pCmdState)
        return E_POINTER;
    *pCmdState = ECS_ENABLED;
    return S_OK;
}

STDMETHODIMP CSitedCommand::Invoke(IShellItemArray*, IBindCtx*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CSitedCommand::EnumSubCommands(IEnumExplorerCommand** ppEnum)
{
    return NoAnswer(ppEnum);
}

STDMETHODIMP CSitedCommand::SetSite(IUnknown* punkSite)
{
    // Takes the place of the site kept before; after a null one, GetSite answers E_FAIL.
    site_ = ComPtr<IUnknown>(punkSite);
    return S_OK;
}

STDMETHODIMP CSitedCommand::GetSite(REFIID riid, void** ppvSite)
{
    if (!ppvSite)
        return E_POINTER;
    *ppvSite = nullptr;
    // A successful QueryInterface adds a reference, which the caller must release.
    return site_ ? site_->QueryInterface(riid, ppvSite) : E_FAIL;
}

HWND CSitedCommand::SiteWindow() const noexcept
{
    return WindowOfSite(site_.Get());
}

HWND WindowOfSite(IUnknown* site) noexcept
{
    HWND window = nullptr;
    // Without a site, or when it names no window, the result is null.
    if (site && FAILED(::IUnknown_GetWindow(site, &window)))
        window = nullptr;
    return window;
}

HRESULT HandOutText(const wchar_t* text, LPWSTR* result) noexcept
{
    if (!result)
        return E_POINTER;
    // The copy comes from the COM task allocator, so the receiver frees it with CoTaskMemFree.
    return ::SHStrDupW(text, result);
}
