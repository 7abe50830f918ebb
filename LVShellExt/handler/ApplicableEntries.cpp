#include "handler/ApplicableEntries.h"

#include <new>
#include <utility>

#include "definitions/EntryApplies.h"
#include "definitions/EntryReading.h"
#include "handler/DefinitionSearch.h"
#include "win/ComApartment.h"
#include "win/ComError.h"
#include "win/ThisModule.h"
#include "xml/XmlDocument.h"

bool ForEachApplicableEntry(const SelectionCounts& counts, const SelectionList& selection,
                            wchar_t (&installedPath)[MAX_PATH], FunctionRef<void(MenuCommand&&)> add)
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

        switch (SearchDefinition(document.Get(), installedPath))
        {
        case DefinitionSearchResult::GaveUp:
            return false;
        case DefinitionSearchResult::NoneLoaded:
            return true;
        case DefinitionSearchResult::Loaded:
            break;
        }

        ForEachEntry(document.Get(), [&](EntryKind kind, IXMLDOMElement* element) {
            // Every value is read before anything is decided, so a failing read adds nothing.
            MenuCommand record = kind == EntryKind::MenuItem ? ReadMenuItemEntry(element) : ReadSeparatorEntry(element);
            if (EntryApplies(counts, selection, record))
                add(std::move(record));
            return true;
        });
    }
    catch (const ComError&)
    {
        // What was added before the failure stays; the fixed entries follow.
        StayLoadedAfterThrow();
    }
    catch (const std::bad_alloc&)
    {
        // Treated like a failing DOM call: nothing may escape the shell's call.
        StayLoadedAfterThrow();
    }
    return true;
}
