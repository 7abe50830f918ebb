#include "menu/ApplicableEntries.h"

#include <new>
#include <utility>

#include "definitions/EntryApplies.h"
#include "definitions/EntryReading.h"
#include "definitions/MaskVerdicts.h"
#include "menu/DefinitionSearch.h"
#include "win/ComApartment.h"
#include "win/ComError.h"
#include "win/ThisModule.h"
#include "xml/XmlDocument.h"

namespace
{
void WalkEntries(IXMLDOMDocument2* document, const SelectionCounts& counts, const SelectionList& selection,
                 FunctionRef<void(MenuCommand&&)> add)
{
    // Made for this walk alone: the next build judges its masks afresh.
    MaskVerdicts masks(selection);
    ForEachEntry(document, [&](EntryKind kind, IXMLDOMElement* element) {
        // Every value is read before anything is decided, so a failing read adds nothing.
        MenuCommand record = kind == EntryKind::MenuItem ? ReadMenuItemEntry(element) : ReadSeparatorEntry(element);
        if (EntryApplies(counts, masks, record))
            add(std::move(record));
        return true;
    });
}

// What was added before a failure stays; the fixed entries follow.
template <class Work>
void KeepWhatWasAdded(Work&& work)
{
    try
    {
        work();
    }
    catch (const ComError&)
    {
        StayLoadedAfterThrow();
    }
    catch (const std::bad_alloc&)
    {
        // Treated like a failing DOM call: nothing may escape the shell's call.
        StayLoadedAfterThrow();
    }
}
}

EntryWalk ForEachApplicableEntry(const SelectionCounts& counts, const SelectionList& selection,
                                 FunctionRef<void(MenuCommand&&)> add, DefinitionPlaces* places)
{
    // Declared before every DOM owner, so that all of them are gone when the
    // apartment closes.
    const ComApartment apartment;
    if (FAILED(apartment.Result()))
        return {false, {}};

    EntryWalk walk{true, {}};
    KeepWhatWasAdded([&] {
        ComPtr<IXMLDOMDocument2> document;
        if (FAILED(CreateXmlDocument(document)))
        {
            walk.built = false;
            return;
        }
        SetAsync(document.Get(), false);

        DefinitionSearchOutcome found = SearchDefinition(document.Get(), nullptr, places);
        walk.installedPath = std::move(found.installedPath);
        switch (found.result)
        {
        case DefinitionSearchResult::GaveUp:
            walk.built = false;
            return;
        case DefinitionSearchResult::NoneLoaded:
            return;
        case DefinitionSearchResult::Loaded:
            break;
        }
        WalkEntries(document.Get(), counts, selection, add);
    });
    return walk;
}

void ForEachApplicableEntryOf(IXMLDOMDocument2* document, const SelectionCounts& counts,
                              const SelectionList& selection, FunctionRef<void(MenuCommand&&)> add)
{
    KeepWhatWasAdded([&] { WalkEntries(document, counts, selection, add); });
}
