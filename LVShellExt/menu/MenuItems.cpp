#include "menu/MenuItems.h"

#include <utility>

#include "commands/UserTexts.h"
#include "menu/ApplicableEntries.h"
#include "menu/PopupCounters.h"

namespace
{
// The items after the definition entries, in their order; the separator only
// stands there when an entry came first.
constexpr MenuItemKind kFixedItems[] = {MenuItemKind::FixedSeparator, MenuItemKind::MenuEditor, MenuItemKind::About};
static_assert(sizeof(kFixedItems) / sizeof(kFixedItems[0]) == kItemsAfterEntries);

size_t FixedItemsSkipped(const CommandTable& entries) noexcept
{
    return SeparatorBeforeFixedEntries(entries.size()) ? 0 : 1;
}

// Takes the entries that apply while the limit leaves room; the others are still
// read and judged, as every entry is.
auto EntryCollector(CommandTable& entries, size_t entryLimit)
{
    return [&entries, entryLimit](MenuCommand&& record) {
        if (entries.size() < entryLimit)
            entries.push_back(std::move(record));
    };
}

MenuList ReadMenu(const SelectionCounts& counts, const SelectionList& selection, size_t entryLimit,
                  DefinitionPlaces* places)
{
    MenuList items;
    EntryWalk walk = ForEachApplicableEntry(counts, selection, EntryCollector(items.entries, entryLimit), places);
    items.built = walk.built;
    items.installedDefinitionPath = std::move(walk.installedPath);
    return items;
}
}

size_t MenuList::Count() const noexcept
{
    if (!built)
        return 0;
    return entries.size() + kItemsAfterEntries - FixedItemsSkipped(entries);
}

MenuListItem MenuList::At(size_t index) const noexcept
{
    if (index < entries.size())
    {
        const MenuCommand& record = entries[index];
        return {record.isSeparator ? MenuItemKind::Separator : MenuItemKind::Entry, &record};
    }
    return {kFixedItems[index - entries.size() + FixedItemsSkipped(entries)], nullptr};
}

MenuList ReadMenuItems(const SelectionCounts& counts, const SelectionList& selection, size_t entryLimit)
{
    return ReadMenu(counts, selection, entryLimit, nullptr);
}

MenuList ReadMenuItems(const SelectionCounts& counts, const SelectionList& selection, DefinitionPlaces& places)
{
    return ReadMenu(counts, selection, kEveryEntry, &places);
}

MenuList MenuItemsOf(IXMLDOMDocument2* document, const SelectionCounts& counts, const SelectionList& selection,
                     size_t entryLimit)
{
    MenuList items;
    items.built = true;
    if (document)
        ForEachApplicableEntryOf(document, counts, selection, EntryCollector(items.entries, entryLimit));
    return items;
}

MenuItemTexts TextsOf(const MenuListItem& item) noexcept
{
    switch (item.kind)
    {
    case MenuItemKind::Entry:
        return {item.record->name.c_str(), HelpLineOf(*item.record)};
    case MenuItemKind::MenuEditor:
        return {kMenuEditorText, kMenuEditorHelp};
    case MenuItemKind::About:
        return {kAboutText, kAboutHelp};
    case MenuItemKind::Separator:
    case MenuItemKind::FixedSeparator:
        break;
    }
    return {nullptr, nullptr};
}
