#include "windows11/Windows11Menu.h"

#include <utility>

#include "menu/SelectionCapture.h"
#include "win/SlowPaths.h"

std::shared_ptr<Windows11Menu> ReadWindows11Menu(std::vector<std::wstring> paths, DefinitionPlaces& places)
{
    auto menu = std::make_shared<Windows11Menu>();
    SelectionCounts counts{0, 0, 0};
    SelectExistingItems(std::move(paths), menu->selection, counts);

    menu->items = ReadMenuItems(counts, menu->selection, places);
    return menu;
}

bool MenuMayWaitOnSlowDrive(const std::vector<std::wstring>& paths, DefinitionPlaces& places, PathFacts& facts)
{
    SlowPathTest test(facts);
    for (const std::wstring& path : paths)
    {
        if (test.AttributesMayBeSlow(path))
            return true;
    }
    for (const std::wstring& folder : DefinitionFolders(places))
    {
        if (test.ContentMayBeSlow(folder))
            return true;
    }
    return false;
}
