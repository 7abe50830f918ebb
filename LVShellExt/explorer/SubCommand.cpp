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
// What the classic popup shows for the item; null for a separator.
const wchar_t* TitleOf(const SubCommandItem& item) noexcept
{
    switch (item.kind)
    {
    case SubCommandKind::Entry:
        return item.record.name.c_str();
    case SubCommandKind::MenuEditor:
        return kMenuEditorText;
    case SubCommandKind::About:
        return kAboutText;
    case SubCommandKind::Separator:
        break;
    }
    return nullptr;
}

// The classic popup's help line for the item; null where it has none.
const wchar_t* ToolTipOf(const SubCommandItem& item) noexcept
{
    switch (item.kind)
    {
    case SubCommandKind::Entry:
        return HelpLineOf(item.record);
    case SubCommandKind::MenuEditor:
        return kMenuEditorHelp;
    case SubCommandKind::About:
        return kAboutHelp;
    case SubCommandKind::Separator:
        break;
    }
    return nullptr;
}
}

CLorvaneSubCommand::CLorvaneSubCommand(std::shared_ptr<const ExplorerMenu> menu, size_t index,
                                       ComPtr<IObjectWithSite> root) noexcept
    : menu_(std::move(menu)), index_(index), root_(std::move(root))
{
}

STDMETHODIMP CLorvaneSubCommand::GetTitle(IShellItemArray*, LPWSTR* ppszName)
{
    const wchar_t* title = TitleOf(Item());
    return title ? HandOutText(title, ppszName) : NoAnswer(ppszName);
}

STDMETHODIMP CLorvaneSubCommand::GetIcon(IShellItemArray*, LPWSTR* ppszIcon)
{
    return NoAnswer(ppszIcon);
}

STDMETHODIMP CLorvaneSubCommand::GetToolTip(IShellItemArray*, LPWSTR* ppszInfotip)
{
    const wchar_t* tip = ToolTipOf(Item());
    return tip ? HandOutText(tip, ppszInfotip) : NoAnswer(ppszInfotip);
}

STDMETHODIMP CLorvaneSubCommand::GetCanonicalName(GUID* pguidCommandName)
{
    if (pguidCommandName)
        *pguidCommandName = GUID_NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CLorvaneSubCommand::GetState(IShellItemArray*, BOOL, EXPCMDSTATE* pCmdState)
{
    if (!pCmdState)
        return E_POINTER;
    *pCmdState = ECS_ENABLED;
    return S_OK;
}

// The items Windows passes are those the root's state was read for; the menu keeps
// them as it captured them, so that the file list holds what the entry was judged by.
STDMETHODIMP CLorvaneSubCommand::Invoke(IShellItemArray*, IBindCtx*)
{
    return GuardedCall([&] { return Run(OwnerWindow()); });
}

STDMETHODIMP CLorvaneSubCommand::GetFlags(EXPCMDFLAGS* pFlags)
{
    if (!pFlags)
        return E_POINTER;
    *pFlags = Item().kind == SubCommandKind::Separator ? ECF_ISSEPARATOR : ECF_DEFAULT;
    return S_OK;
}

STDMETHODIMP CLorvaneSubCommand::EnumSubCommands(IEnumExplorerCommand** ppEnum)
{
    return NoAnswer(ppEnum);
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
        StartMainApplication(applicationPath, kMenuEditorParameters);
        return S_OK;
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
