#pragma once

#include <memory>

#include "windows11/SitedCommand.h"
#include "windows11/Windows11Menu.h"

// The "Lorvane" entry of Windows 11's first-level context menu: the root command,
// whose sub-commands hold exactly what the classic popup holds, built from the same
// definitions by the same code. Windows asks for the root's state at every
// right-click; that call first withdraws what the previous one read, then reads the
// selection and the definition file, once, and the enumeration and every
// sub-command's questions are answered from what it read.
//
// Windows also copies the command into every classic menu ("Show more options",
// Shift+F10, a restored classic menu), where the classic handler's entry already
// stands: there the root hides itself, so that each menu holds one Lorvane entry.
//
// Where each part lives, in the order of a right-click:
//   the root command                      ExplorerCommand.cpp
//   the menu read for a selection         Windows11Menu.cpp
//   the enumeration of the sub-commands   SubCommandEnumerator.cpp
//   a sub-command and what it runs        SubCommand.cpp
//   the site both kinds of command keep   SitedCommand.cpp
class CLorvaneExplorerCommand : public CSitedCommand
{
public:
    // IExplorerCommand; the root has no tool tip and no action of its own.
    STDMETHODIMP GetTitle(IShellItemArray* psiItemArray, LPWSTR* ppszName) override;
    STDMETHODIMP GetIcon(IShellItemArray* psiItemArray, LPWSTR* ppszIcon) override;
    STDMETHODIMP GetCanonicalName(GUID* pguidCommandName) override;
    STDMETHODIMP GetState(IShellItemArray* psiItemArray, BOOL fOkToBeSlow, EXPCMDSTATE* pCmdState) override;
    STDMETHODIMP GetFlags(EXPCMDFLAGS* pFlags) override;
    STDMETHODIMP EnumSubCommands(IEnumExplorerCommand** ppEnum) override;

protected:
    CLorvaneExplorerCommand() = default;
    ~CLorvaneExplorerCommand() = default;

private:
    // Whether the site names a window of a classic menu.
    bool InsideClassicMenu() const noexcept;

    // Marks the menu the sub-commands handed out so far were made from as withdrawn,
    // and hands it over for the comparison with the next one.
    std::shared_ptr<Windows11Menu> WithdrawMenu() noexcept;

    // The menu read by the latest GetState; null before the first, and from the start
    // of each until it succeeds.
    std::shared_ptr<Windows11Menu> menu_;
    // The withdrawn menu while the latest GetState was told to ask again when it can
    // wait: the answer that follows may be for the same items.
    std::shared_ptr<Windows11Menu> pending_;
};
