#pragma once

#include <cstddef>
#include <memory>

#include "windows11/SitedCommand.h"
#include "windows11/Windows11Menu.h"

// One item below the root: its title, tool tip and flags, and on Invoke what a
// classic pick of the same item does, over the selection the menu was read for.
class CLorvaneSubCommand : public CSitedCommand
{
public:
    // IExplorerCommand; a sub-command has no icon and no sub-commands, and is enabled.
    STDMETHODIMP GetTitle(IShellItemArray* psiItemArray, LPWSTR* ppszName) override;
    STDMETHODIMP GetToolTip(IShellItemArray* psiItemArray, LPWSTR* ppszInfotip) override;
    STDMETHODIMP Invoke(IShellItemArray* psiItemArray, IBindCtx* pbc) override;
    STDMETHODIMP GetFlags(EXPCMDFLAGS* pFlags) override;

protected:
    CLorvaneSubCommand(std::shared_ptr<const Windows11Menu> menu, size_t index, ComPtr<IObjectWithSite> root) noexcept;
    ~CLorvaneSubCommand() = default;

private:
    MenuListItem Item() const noexcept { return menu_->items.At(index_); }
    // The window of this command's site, else of the root's; null without either.
    HWND OwnerWindow() const noexcept;

    std::shared_ptr<const Windows11Menu> menu_;
    size_t index_;
    ComPtr<IObjectWithSite> root_;
};
