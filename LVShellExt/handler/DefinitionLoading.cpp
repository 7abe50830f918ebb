#include <utility>

#include "handler/ApplicableEntries.h"
#include "handler/ContextHandler.h"
#include "handler/MenuItems.h"

namespace
{
// Makes room for one more record before its item goes into the menu, so that the
// append after the insertion cannot fail and leave an item without its record.
void ReserveRecord(CommandTable& commands)
{
    if (commands.size() == commands.capacity())
        commands.reserve(commands.empty() ? 16 : commands.size() * 2);
}
}

bool CLorvaneContextHandler::AddDefinitionEntries(HMENU popup, PopupCounters& counters)
{
    return ForEachApplicableEntry({fileCount, directoryCount, itemCount}, selection, installedDefinitionPath,
                                  [&](MenuCommand&& record) {
                                      if (record.isSeparator)
                                          AddSeparatorEntry(popup, std::move(record), counters);
                                      else
                                          AddMenuItemEntry(popup, std::move(record), counters);
                                  });
}

void CLorvaneContextHandler::AddMenuItemEntry(HMENU popup, MenuCommand&& record, PopupCounters& counters)
{
    if (!counters.HasRoomForEntry())
        return;

    ReserveRecord(commands);
    InsertTextItem(popup, record.name.c_str(), counters.nextCommandId, counters.nextPosition);
    commands.push_back(std::move(record));
    counters.Advance();
}

void CLorvaneContextHandler::AddSeparatorEntry(HMENU popup, MenuCommand&& record, PopupCounters& counters)
{
    if (!counters.HasRoomForEntry())
        return;

    ReserveRecord(commands);
    InsertSeparatorItem(popup, counters.nextPosition);
    commands.push_back(std::move(record));
    counters.Advance();
}
