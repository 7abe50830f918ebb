#include "explorer/ExplorerMenu.h"

#include <windows.h>

#include <utility>

#include "menu/DefinitionSearch.h"
#include "menu/SelectionCapture.h"
#include "win/NetworkPaths.h"

std::shared_ptr<ExplorerMenu> ReadExplorerMenu(std::vector<std::wstring> paths)
{
    auto menu = std::make_shared<ExplorerMenu>();
    SelectionCounts counts{0, 0, 0};
    SelectExistingItems(std::move(paths), menu->selection, counts);

    wchar_t installedPath[MAX_PATH] = {};
    menu->items = ReadMenuItems(counts, menu->selection, installedPath);
    menu->hidden = !menu->items.built;
    return menu;
}

bool MenuMayWaitOnNetwork(const std::vector<std::wstring>& paths)
{
    NetworkPathTest test;
    for (const std::wstring& path : paths)
    {
        if (test.OnNetwork(path))
            return true;
    }
    for (const std::wstring& folder : DefinitionFolders())
    {
        if (test.OnNetwork(folder))
            return true;
    }
    return false;
}
