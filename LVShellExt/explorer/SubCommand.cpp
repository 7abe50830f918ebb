#include "explorer/SubCommand.h"

#include <string>
#include <utility>

#include "commands/AboutBox.h"
#include "commands/InstallLocation.h"
#include "commands/MainApplication.h"
#include "commands/ProductNames.h"
#include "commands/ScriptRequest.h"
#include "commands/UserTexts.h"
#include "win/ComBoundary.h"

namespace
{
// What the classic popup shows for the item, and its help line; null where it has
// none (a separator has neither).
struct ItemTexts
{
    const wchar_t* title;
    const wchar_t* toolTip;
};

ItemTexts TextsOf(const SubCommandItem& item) noexcept
{
    switch (item.kind)
    {
    case SubCommandKind::Entry:
        return {item.record.name.c_str(), HelpLineOf(item.record)};
    case SubCommandKind::MenuEditor:
        return {kMenuEditorText, kMenuEditorHelp};
    case SubCommandKind::About:
        return {kAboutText, kAboutHelp};
    case SubCommandKind::Separator:
        break;
    }
    return {nullptr, nullptr};
}
}

CLorvaneSubCommand::CLorvaneSubCommand(std::shared_ptr<const ExplorerMenu> menu, size_t index,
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
    const wchar_t* tip = TextsOf(Item()).toolTip;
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
    return GuardedCall([&] { return Run(OwnerWindow()); });
}

STDMETHODIMP CLorvaneSubCommand::GetFlags(EXPCMDFLAGS* pFlags)
{
    if (!pFlags)
        return E_POINTER;
    *pFlags = Item().kind == SubCommandKind::Separator ? ECF_ISSEPARATOR : ECF_DEFAULT;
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

// As a classic pick: the installation is looked up afresh first, for every item,
// About included, and its absence is told instead of anything running.
HRESULT CLorvaneSubCommand::Run(HWND owner) const
{
    wchar_t applicationPath[MAX_PATH] = {};
    if (LookUpInstalledFile(kApplicationFile, applicationPath) != InstallLookup::Found)
    {
        ShowErrorBox(owner, kNoInstallationText);
        return S_OK;
    }

    const SubCommandItem& item = Item();
    switch (item.kind)
    {
    case SubCommandKind::MenuEditor:
    {
        const std::wstring refusal = StartMenuEditor(applicationPath);
        if (!refusal.empty())
            ShowErrorBox(owner, refusal);
        return S_OK;
    }
    case SubCommandKind::About:
        ShowAboutBox(owner);
        return S_OK;
    case SubCommandKind::Entry:
        if (!item.record.target.Empty())
        {
            wchar_t fileListPath[MAX_PATH] = {};
            const std::wstring refusal = RunScriptRequest(item.record, menu_->selection, applicationPath, fileListPath);
            if (!refusal.empty())
                ShowErrorBox(owner, refusal);
            return S_OK;
        }
        break;
    case SubCommandKind::Separator:
        break;
    }
    // Nothing to run: a separator, or an entry without a target.
    return E_INVALIDARG;
}
