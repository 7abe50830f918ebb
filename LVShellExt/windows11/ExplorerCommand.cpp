#include "windows11/ExplorerCommand.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ComObject.h"
#include "Guids.h"
#include "commands/UserTexts.h"
#include "menu/SelectionCapture.h"
#include "resource.h"
#include "win/ComBoundary.h"
#include "win/Text.h"
#include "win/ThisModule.h"
#include "windows11/SubCommandEnumerator.h"

namespace
{
// The window class of the navigation pane's tree.
constexpr wchar_t kNavigationPaneClass[] = L"NamespaceTreeControl";

// The longest name a window class can have, and its terminator.
constexpr int kWindowClassCapacity = 257;

// Whether a command sited in a window of this class stands in a classic menu: any
// window but the navigation pane's tree, the one Windows 11's first-level menu names
// (elsewhere that menu names none). Window classes are named without regard to case.
bool IsClassicMenuWindowClass(std::wstring_view windowClass) noexcept
{
    return !EqualsIgnoringAsciiCase(windowClass, kNavigationPaneClass);
}
}

STDMETHODIMP CLorvaneExplorerCommand::GetTitle(IShellItemArray*, LPWSTR* ppszName)
{
    return HandOutText(kPopupEntryText, ppszName);
}

// The bitmap's picture as an icon resource of this DLL, in the form "path,-id".
STDMETHODIMP CLorvaneExplorerCommand::GetIcon(IShellItemArray*, LPWSTR* ppszIcon)
{
    return GuardedCall([&]() -> HRESULT {
        if (!ppszIcon)
            return E_POINTER;
        *ppszIcon = nullptr;
        std::wstring module;
        const HRESULT hr = ModulePath(ThisModule(), module);
        if (FAILED(hr))
            return hr;
        return HandOutText((module + L",-" + std::to_wstring(IDI_MENU_ICON)).c_str(), ppszIcon);
    });
}

STDMETHODIMP CLorvaneExplorerCommand::GetCanonicalName(GUID* pguidCommandName)
{
    if (!pguidCommandName)
        return E_POINTER;
    *pguidCommandName = CLSID_LorvaneExplorerCommand;
    return S_OK;
}

// Every call reads the menu afresh: each right-click starts with it, and what the
// previous one read is dropped first, whatever this one answers. Inside a classic
// menu nothing is read. Reading may wait on a slow drive, which the caller's thread
// must not; it is then told to ask again when it can wait, and until then there is
// no menu.
STDMETHODIMP CLorvaneExplorerCommand::GetState(IShellItemArray* psiItemArray, BOOL fOkToBeSlow,
                                               EXPCMDSTATE* pCmdState)
{
    const std::shared_ptr<Windows11Menu> previous = WithdrawMenu();
    return GuardedCall([&]() -> HRESULT {
        if (!pCmdState)
            return E_POINTER;
        if (InsideClassicMenu())
        {
            menu_ = std::make_shared<Windows11Menu>();
            *pCmdState = ECS_HIDDEN;
            return S_OK;
        }
        std::vector<std::wstring> paths;
        // No items, or one without a file-system path: the classic handler is given no
        // drop list for such a selection and shows nothing.
        if (FAILED(ShellItemPaths(psiItemArray, paths)))
            menu_ = std::make_shared<Windows11Menu>();
        else
        {
            // Looked up once for this call: the drive test and the search share them.
            DefinitionPlaces places;
            PathFacts system;
            if (!fOkToBeSlow && MenuMayWaitOnSlowDrive(paths, places, system))
            {
                pending_ = previous;
                return E_PENDING;
            }
            menu_ = ReadWindows11Menu(std::move(paths), places);
        }
        // Asked again for the very same items, the sub-commands already handed out
        // still run over what Windows passes them.
        if (previous && !menu_->Hidden() && SameItems(previous->selection, menu_->selection))
            previous->withdrawn = false;
        *pCmdState = menu_->Hidden() ? ECS_HIDDEN : ECS_ENABLED;
        return S_OK;
    });
}

STDMETHODIMP CLorvaneExplorerCommand::GetFlags(EXPCMDFLAGS* pFlags)
{
    if (!pFlags)
        return E_POINTER;
    *pFlags = ECF_HASSUBCOMMANDS;
    return S_OK;
}

// The sub-commands of the menu the latest GetState read; there is none before it, nor
// while the latest has not succeeded.
STDMETHODIMP CLorvaneExplorerCommand::EnumSubCommands(IEnumExplorerCommand** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    if (!menu_)
        return E_UNEXPECTED;
    return CComInstance<CSubCommandEnumerator>::Create(IID_IEnumExplorerCommand, reinterpret_cast<void**>(ppEnum),
                                                       menu_, ComPtr<IObjectWithSite>(this), size_t{0});
}

bool CLorvaneExplorerCommand::InsideClassicMenu() const noexcept
{
    const HWND window = SiteWindow();
    if (!window)
        return false;
    wchar_t windowClass[kWindowClassCapacity] = {};
    const int length = ::GetClassNameW(window, windowClass, kWindowClassCapacity);
    return length > 0 && IsClassicMenuWindowClass(std::wstring_view(windowClass, static_cast<size_t>(length)));
}

std::shared_ptr<Windows11Menu> CLorvaneExplorerCommand::WithdrawMenu() noexcept
{
    std::shared_ptr<Windows11Menu> withdrawn = menu_ ? std::move(menu_) : std::move(pending_);
    pending_.reset();
    if (withdrawn)
        withdrawn->withdrawn = true;
    return withdrawn;
}
