#include "commands/UserTexts.h"
#include "handler/ContextHandler.h"
#include "handler/MenuItems.h"
#include "win/ComBoundary.h"

namespace
{
HRESULT IdsUsed(UINT count) noexcept
{
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, count);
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
    // Definition entries leave room for the separator and the fixed entries behind them.
    const UINT entryIds = capacity > kItemsAfterEntries ? capacity - kItemsAfterEntries : 0;
    PopupCounters counters{idCmdFirst, 0, idCmdFirst + entryIds};
    commands.clear();
    menuEditorCommandId = kNoCommandOffset;
    aboutCommandId = kNoCommandOffset;

    if (!AddDefinitionEntries(popup, counters))
        return idCmdFirst;

    AddFixedEntries(popup, idCmdFirst, counters);
    return counters.nextCommandId;
}

void CLorvaneContextHandler::AddFixedEntries(HMENU popup, UINT idCmdFirst, PopupCounters& counters)
{
    if (SeparatorBeforeFixedEntries(counters.nextCommandId - idCmdFirst))
    {
        InsertSeparatorItem(popup, counters.nextPosition);
        counters.Advance();
    }

    menuEditorCommandId = counters.nextPosition;
    InsertTextItem(popup, kMenuEditorText, counters.nextCommandId, counters.nextPosition);
    counters.Advance();

    aboutCommandId = counters.nextPosition;
    InsertTextItem(popup, kAboutText, counters.nextCommandId, counters.nextPosition);
    counters.Advance();
}
