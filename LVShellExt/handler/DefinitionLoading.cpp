#include <new>
#include <utility>

#include "definitions/EntryApplies.h"
#include "definitions/EntryReading.h"
#include "handler/ContextHandler.h"
#include "handler/DefinitionSearch.h"
#include "handler/MenuItems.h"
#include "win/ComApartment.h"
#include "win/ComError.h"
#include "win/ThisModule.h"
#include "xml/XmlDocument.h"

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
    // Declared before every DOM owner, so that all of them are gone when the
    // apartment closes.
    const ComApartment apartment;
    if (FAILED(apartment.Result()))
        return false;

    try
    {
        ComPtr<IXMLDOMDocument2> document;
        if (FAILED(CreateXmlDocument(document)))
            return false;
        SetAsync(document.Get(), false);

        switch (SearchDefinition(document.Get(), installedDefinitionPath))
        {
        case DefinitionSearchResult::GaveUp:
            return false;
        case DefinitionSearchResult::NoneLoaded:
            return true;
        case DefinitionSearchResult::Loaded:
            break;
        }

        ForEachEntry(document.Get(), [&](EntryKind kind, IXMLDOMElement* element) {
            if (kind == EntryKind::MenuItem)
                AddMenuItemEntry(popup, element, counters);
            else
                AddSeparatorEntry(popup, element, counters);
            return true;
        });
    }
    catch (const ComError&)
    {
        // What was inserted before the failure stays; the fixed entries follow.
        StayLoadedAfterThrow();
    }
    catch (const std::bad_alloc&)
    {
        // Treated like a failing DOM call: nothing may escape the shell's call.
        StayLoadedAfterThrow();
    }
    return true;
}

void CLorvaneContextHandler::AddMenuItemEntry(HMENU popup, IXMLDOMElement* entry, PopupCounters& counters)
{
    // Every value is read before anything is decided, so a failing read leaves
    // neither an item nor a record behind.
    MenuCommand record = ReadMenuItemEntry(entry);

    if (!counters.HasRoomForEntry() || !EntryApplies({fileCount, directoryCount, itemCount}, selection, record))
        return;

    ReserveRecord(commands);
    InsertTextItem(popup, record.name.c_str(), counters.nextCommandId, counters.nextPosition);
    commands.push_back(std::move(record));
    counters.Advance();
}

void CLorvaneContextHandler::AddSeparatorEntry(HMENU popup, IXMLDOMElement* entry, PopupCounters& counters)
{
    MenuCommand record = ReadSeparatorEntry(entry);

    if (!counters.HasRoomForEntry() || !EntryApplies({fileCount, directoryCount, itemCount}, selection, record))
        return;

    ReserveRecord(commands);
    InsertSeparatorItem(popup, counters.nextPosition);
    commands.push_back(std::move(record));
    counters.Advance();
}
