#include "explorer/ExplorerMenu.h"

#include <utility>

#include "menu/SelectionCapture.h"
#include "win/NetworkPaths.h"

std::shared_ptr<ExplorerMenu> ReadExplorerMenu(std::vector<std::wstring> paths, DefinitionPlaces& places)
{
    auto menu = std::make_shared<ExplorerMenu>();
    SelectionCounts counts{0, 0, 0};
    SelectExistingItems(std::move(paths), menu->selection, counts);

    menu->items = ReadMenuItems(counts, menu->selection, places);
    return menu;
}

bool MenuMayWaitOnNetwork(const std::vector<std::wstring>& paths, DefinitionPlaces& places)
{
    NetworkPathTest test;
    for (const std::wstring& path : paths)
    {
        if (test.OnNetwork(path))
            return true;
    }
    for (const std::wstring& folder : DefinitionFolders(places))
    {
        if (test.OnNetwork(folder))
            return true;
    }
    return false;
}
