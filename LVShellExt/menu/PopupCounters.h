#pragma once

#include <windows.h>

// Numbering of one popup build. Every item put into the popup takes one command
// id and one position, so an item's position is also its command offset.
struct PopupCounters
{
    UINT nextCommandId;
    UINT nextPosition;

    void Advance() noexcept
    {
        ++nextCommandId;
        ++nextPosition;
    }
};

// Items after the definition entries: a separator, "Menu Editor..." and "About...".
inline constexpr UINT kItemsAfterEntries = 3;
inline constexpr UINT kFixedEntries = 2;

// The ids of a popup's `capacity` that definition entries may take: the rest is kept
// for the separator and the fixed entries behind them.
inline constexpr UINT EntryIdCapacity(UINT capacity) noexcept
{
    return capacity > kItemsAfterEntries ? capacity - kItemsAfterEntries : 0;
}

// The separator stands before the fixed entries only when definition entries came first.
inline bool SeparatorBeforeFixedEntries(size_t definitionItems) noexcept
{
    return definitionItems > 0;
}
// Ids that QueryContextMenu reports on top of the popup's: one for the popup entry
// and one for the separator after it, although neither carries an id.
inline constexpr UINT kEntryAndSeparatorIds = 2;

// Ids the popup's items may take from the shell's range idCmdFirst..idCmdLast.
// Never past idCmdLast, where the next handler's ids begin, and never so many
// that an offset or the reported count leaves the 16 bits the shell keeps.
inline UINT PopupIdCapacity(UINT idCmdFirst, UINT idCmdLast) noexcept
{
    if (idCmdLast < idCmdFirst)
        return 0;
    const unsigned long long granted = static_cast<unsigned long long>(idCmdLast) - idCmdFirst + 1;
    const unsigned long long limit = 0xFFFF - kEntryAndSeparatorIds;
    return static_cast<UINT>(granted < limit ? granted : limit);
}
