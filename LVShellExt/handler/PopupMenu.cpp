#include "handler/ContextHandler.h"

#include "commands/UserTexts.h"
#include "win/ComBoundary.h"

namespace
{
HRESULT IdsUsed(UINT count) noexcept
{
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, count);
}

// The three shapes of item the handler puts into menus, each inserted by position.

// An enabled text item with a command id.
BOOL InsertTextItem(HMENU menu, const wchar_t* text, UINT commandId, UINT position) noexcept
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    item.fType = MFT_STRING;
    item.fState = MFS_ENABLED;
    item.wID = commandId;
    item.dwTypeData = const_cast<wchar_t*>(text);
    return ::InsertMenuItemW(menu, position, TRUE, &item);
}

// A separator; it carries no command id.
BOOL InsertSeparatorItem(HMENU menu, UINT position) noexcept
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_TYPE;
    item.fType = MFT_SEPARATOR;
    return ::InsertMenuItemW(menu, position, TRUE, &item);
}

// An enabled text item that opens `popup`; it carries no command id either.
BOOL InsertPopupItem(HMENU menu, const wchar_t* text, HMENU popup, UINT position) noexcept
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE | MIIM_SUBMENU | MIIM_TYPE;
    item.fType = MFT_STRING;
    item.fState = MFS_ENABLED;
    item.hSubMenu = popup;
    item.dwTypeData = const_cast<wchar_t*>(text);
    return ::InsertMenuItemW(menu, position, TRUE, &item);
}
}

STDMETHODIMP CLorvaneContextHandler::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                                      UINT uFlags)
{
    return GuardedCall([&]() -> HRESULT {
        if (uFlags & CMF_DEFAULTONLY)
            return IdsUsed(0);

        // Without room for the fixed entries the handler stays out of this menu.
        const UINT capacity = PopupIdCapacity(idCmdFirst, idCmdLast);
        if (capacity < kFixedEntries)
            return IdsUsed(0);

        MenuHandle popup(::CreatePopupMenu());
        if (!popup)
            return IdsUsed(0);

        const UINT popupIds = BuildPopupMenu(popup.Get(), idCmdFirst, capacity) - idCmdFirst;

        // An index past the end appends the entry; everything after it goes where
        // the entry really landed, not at an index that may have wrapped to 0.
        const int shellItems = ::GetMenuItemCount(hmenu);
        const UINT entryPosition =
            shellItems >= 0 && indexMenu > static_cast<UINT>(shellItems) ? static_cast<UINT>(shellItems) : indexMenu;

        if (!InsertPopupItem(hmenu, kPopupEntryText, popup.Get(), entryPosition))
            return IdsUsed(0);
        // The shell's menu owns the popup from here on.
        popup.Release();
        InsertSeparatorItem(hmenu, entryPosition + 1);

        if (menuBitmap)
            ::SetMenuItemBitmaps(hmenu, entryPosition, MF_BYPOSITION, menuBitmap.Get(), nullptr);

        // The popup entry and its separator count as two ids although they carry none;
        // the report never claims more than the shell granted.
        const unsigned long long granted = static_cast<unsigned long long>(idCmdLast) - idCmdFirst + 1;
        const unsigned long long reported = static_cast<unsigned long long>(popupIds) + kEntryAndSeparatorIds;
        return IdsUsed(static_cast<UINT>(reported < granted ? reported : granted));
    });
}

UINT CLorvaneContextHandler::BuildPopupMenu(HMENU popup, UINT idCmdFirst, UINT capacity)
{
    PopupCounters counters{idCmdFirst, 0};
    commands.clear();
    menuEditorCommandId = kNoCommandOffset;
    aboutCommandId = kNoCommandOffset;

    MenuList items = ReadMenuItems({fileCount, directoryCount, itemCount}, selection, EntryIdCapacity(capacity));
    KeepPath(installedDefinitionPath, items.installedDefinitionPath);
    for (size_t index = 0; index < items.Count(); ++index)
        AddItem(popup, items.At(index), counters);
    // The records stay for the commands and help lines of the offsets just numbered.
    commands.swap(items.entries);
    return counters.nextCommandId;
}

void CLorvaneContextHandler::AddItem(HMENU popup, const MenuListItem& item, PopupCounters& counters)
{
    switch (item.kind)
    {
    case MenuItemKind::Entry:
        AddMenuItemEntry(popup, *item.record, counters);
        return;
    case MenuItemKind::Separator:
        AddSeparatorEntry(popup, counters);
        return;
    case MenuItemKind::FixedSeparator:
        InsertSeparatorItem(popup, counters.nextPosition);
        break;
    case MenuItemKind::MenuEditor:
        menuEditorCommandId = counters.nextPosition;
        InsertTextItem(popup, TextsOf(item).title, counters.nextCommandId, counters.nextPosition);
        break;
    case MenuItemKind::About:
        aboutCommandId = counters.nextPosition;
        InsertTextItem(popup, TextsOf(item).title, counters.nextCommandId, counters.nextPosition);
        break;
    }
    counters.Advance();
}

void CLorvaneContextHandler::AddMenuItemEntry(HMENU popup, const MenuCommand& record, PopupCounters& counters)
{
    InsertTextItem(popup, record.name.c_str(), counters.nextCommandId, counters.nextPosition);
    counters.Advance();
}

void CLorvaneContextHandler::AddSeparatorEntry(HMENU popup, PopupCounters& counters)
{
    InsertSeparatorItem(popup, counters.nextPosition);
    counters.Advance();
}
