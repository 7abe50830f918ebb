#include "explorer/ExplorerMenu.h"

#include <windows.h>

#include <utility>

#include "handler/ApplicableEntries.h"
#include "handler/DefinitionSearch.h"
#include "handler/PopupCounters.h"
#include "handler/SelectionCapture.h"
#include "win/NetworkPaths.h"

std::shared_ptr<ExplorerMenu> ReadExplorerMenu(std::vector<std::wstring> paths)
{
    auto menu = std::make_shared<ExplorerMenu>();
    SelectionCounts counts{0, 0, 0};
    SelectExistingItems(std::move(paths), menu->selection, counts);

    std::vector<SubCommandItem>& items = menu->items;
    wchar_t installedPath[MAX_PATH] = {};
    const bool built = ForEachApplicableEntry(counts, menu->selection, installedPath, [&](MenuCommand&& record) {
        const SubCommandKind kind = record.isSeparator ? SubCommandKind::Separator : SubCommandKind::Entry;
        items.push_back({kind, std::move(record)});
    });
    if (!built)
        return menu;

    if (SeparatorBeforeFixedEntries(items.size()))
        items.push_back({SubCommandKind::Separator, {}});
    items.push_back({SubCommandKind::MenuEditor, {}});
    items.push_back({SubCommandKind::About, {}});
    menu->hidden = false;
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
