#pragma once

#include <windows.h>
#include <msxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "definitions/MenuCommand.h"
#include "definitions/Selection.h"
#include "menu/DefinitionSearch.h"

// What one item of the menu stands for: a definition entry (a menu item, or one of
// the file's separators), the separator before the fixed entries, or a fixed entry.
enum class MenuItemKind
{
    Entry,
    Separator,
    FixedSeparator,
    MenuEditor,
    About,
};

// One item: its kind and, for a definition entry, its record (null for the others).
struct MenuListItem
{
    MenuItemKind kind;
    const MenuCommand* record;
};

// The items one right-click shows, in menu order: the definition entries that apply,
// then the separator when an entry came first, then "Menu Editor..." and "About...".
// The entries' records are held here; the fixed items follow them without one, so
// that adding them cannot fail.
struct MenuList
{
    // False when the build gave up: the list then holds no item, not even the fixed ones.
    bool built = false;
    CommandTable entries;
    // The installed copy's path where the build looked the installation up and found
    // it; else empty.
    std::wstring installedDefinitionPath;

    size_t Count() const noexcept;
    // The item at `index`, below Count().
    MenuListItem At(size_t index) const noexcept;
};

// No limit on the number of definition entries.
inline constexpr size_t kEveryEntry = SIZE_MAX;

// The menu for a selection from the first definition file that loads (see
// ForEachApplicableEntry, which also says when the build gives up), with at most
// `entryLimit` definition entries.
MenuList ReadMenuItems(const SelectionCounts& counts, const SelectionList& selection,
                       size_t entryLimit = kEveryEntry);

// The same menu, with every entry, from places looked up before or as the search
// reaches them (see DefinitionPlaces).
MenuList ReadMenuItems(const SelectionCounts& counts, const SelectionList& selection, DefinitionPlaces& places);

// The menu from a document already loaded; without one (none loaded) the fixed
// entries stand alone.
MenuList MenuItemsOf(IXMLDOMDocument2* document, const SelectionCounts& counts, const SelectionList& selection,
                     size_t entryLimit = kEveryEntry);

// What the menu shows for an item and its help line; null where it has none (a
// separator has neither).
struct MenuItemTexts
{
    const wchar_t* title;
    const wchar_t* help;
};
MenuItemTexts TextsOf(const MenuListItem& item) noexcept;

inline bool IsSeparator(const MenuListItem& item) noexcept
{
    return item.kind == MenuItemKind::Separator || item.kind == MenuItemKind::FixedSeparator;
}
