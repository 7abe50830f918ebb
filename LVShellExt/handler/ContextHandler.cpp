#include "handler/ContextHandler.h"

#include <shellapi.h>

#include <climits>
#include <string>

#include "menu/MenuPick.h"
#include "menu/SelectionCapture.h"
#include "resource.h"
#include "win/ComBoundary.h"
#include "win/ThisModule.h"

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

void CLorvaneContextHandler::KeepPath(wchar_t (&field)[MAX_PATH], const std::wstring& path) noexcept
{
    // The menu model names its paths within MAX_PATH, so a path always fits whole.
    ::lstrcpynW(field, path.c_str(), MAX_PATH);
}

const QITAB* CLorvaneContextHandler::InterfaceMap() noexcept
{
    static const QITAB map[] = {
        QITABENT(CLorvaneContextHandler, IShellExtInit),
        QITABENT(CLorvaneContextHandler, IContextMenu),
        {},
    };
    return map;
}

CLorvaneContextHandler::CLorvaneContextHandler()
    : menuBitmap(::LoadBitmapW(ThisModule(), MAKEINTRESOURCEW(IDB_MENU_BITMAP))),
      menuEditorCommandId(kNoCommandOffset),
      aboutCommandId(kNoCommandOffset)
{
}

STDMETHODIMP CLorvaneContextHandler::Initialize(PCIDLIST_ABSOLUTE, IDataObject* pdtobj, HKEY)
{
    return GuardedCall([&] { return CaptureSelection(pdtobj); });
}

HRESULT CLorvaneContextHandler::CaptureSelection(IDataObject* dataObject)
{
    SelectionCounts counts{0, 0, 0};
    const HRESULT result = ReadSelection(dataObject, selection, counts);
    if (FAILED(result))
        return result;
    fileCount = counts.fileCount;
    directoryCount = counts.directoryCount;
    itemCount = counts.itemCount;
    return S_OK;
}

STDMETHODIMP CLorvaneContextHandler::InvokeCommand(CMINVOKECOMMANDINFO* pici)
{
    return GuardedCall([&] { return pici ? DispatchCommand(*pici) : E_INVALIDARG; });
}

// Only the owner window, the no-interface flag (the same bit in the extended
// record) and the verb are read: every launch uses its own fixed show command.
HRESULT CLorvaneContextHandler::DispatchCommand(const CMINVOKECOMMANDINFO& info)
{
    if (!IS_INTRESOURCE(info.lpVerb))
        return E_INVALIDARG;

    // Separators, the fixed entries' separator and offsets past the table have no
    // target; the pick refuses them once it has looked for the installation.
    MenuListItem item{};
    const bool found = ItemAtOffset(LOWORD(reinterpret_cast<UINT_PTR>(info.lpVerb)), item);
    const PickPlace place{info.hwnd, (info.fMask & CMIC_MASK_FLAG_NO_UI) == 0};
    const PickResult picked = PickMenuItem(found ? &item : nullptr, selection, place);
    KeepPath(applicationPath, picked.applicationPath);
    if (!picked.fileListPath.empty())
        KeepPath(fileListPath, picked.fileListPath);
    return picked.Result();
}

bool CLorvaneContextHandler::ItemAtOffset(UINT_PTR offset, MenuListItem& item) const noexcept
{
    if (offset > kLargestOffset)
        return false;
    if (offset == menuEditorCommandId)
        item = {MenuItemKind::MenuEditor, nullptr};
    else if (offset == aboutCommandId)
        item = {MenuItemKind::About, nullptr};
    else if (const MenuCommand* command = FindCommand(commands, static_cast<UINT>(offset)))
        item = {command->isSeparator ? MenuItemKind::Separator : MenuItemKind::Entry, command};
    else
        return false;
    return true;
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
    MenuListItem item{};
    return ItemAtOffset(offset, item) ? TextsOf(item).help : nullptr;
}
