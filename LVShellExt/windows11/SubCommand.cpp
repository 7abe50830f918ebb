#include "windows11/SubCommand.h"

#include <string>
#include <utility>

#include "menu/MenuPick.h"
#include "win/ComBoundary.h"

CLorvaneSubCommand::CLorvaneSubCommand(std::shared_ptr<const Windows11Menu> menu, size_t index,
                                       ComPtr<IObjectWithSite> root) noexcept
    : menu_(std::move(menu)), index_(index), root_(std::move(root))
{
}

STDMETHODIMP CLorvaneSubCommand::GetTitle(IShellItemArray*, LPWSTR* ppszName)
{
    const wchar_t* title = TextsOf(Item()).title;
    return title ? HandOutText(title, ppszName) : NoAnswer(ppszName);
}

STDMETHODIMP CLorvaneSubCommand::GetToolTip(IShellItemArray*, LPWSTR* ppszInfotip)
{
    const wchar_t* tip = TextsOf(Item()).help;
    return tip ? HandOutText(tip, ppszInfotip) : NoAnswer(ppszInfotip);
}

// The items Windows passes are those the root's latest state was read for; the menu
// keeps them as it captured them, so that the file list holds what the entry was
// judged by. Once the root's state is asked for again, that may no longer hold, and
// nothing runs.
STDMETHODIMP CLorvaneSubCommand::Invoke(IShellItemArray*, IBindCtx*)
{
    if (menu_->withdrawn)
        return E_UNEXPECTED;
    // As a classic pick, but boxes always show: Windows has no no-interface flag here.
    return GuardedCall([&] {
        const MenuListItem item = Item();
        return PickMenuItem(&item, menu_->selection, {OwnerWindow(), true}).Result();
    });
}

STDMETHODIMP CLorvaneSubCommand::GetFlags(EXPCMDFLAGS* pFlags)
{
    if (!pFlags)
        return E_POINTER;
    *pFlags = IsSeparator(Item()) ? ECF_ISSEPARATOR : ECF_DEFAULT;
    return S_OK;
}

HWND CLorvaneSubCommand::OwnerWindow() const noexcept
{
    if (const HWND own = SiteWindow())
        return own;
    ComPtr<IUnknown> rootSite;
    if (!root_ || FAILED(root_->GetSite(IID_IUnknown, rootSite.PutVoid())))
        return nullptr;
    return WindowOfSite(rootSite.Get());
}
