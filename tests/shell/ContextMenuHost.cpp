#include "shell/ContextMenuHost.h"

RightClick QueryMenu(IContextMenu* handler, QueryOptions options)
{
    RightClick click;
    click.menu.Reset(::CreatePopupMenu());
    ::AppendMenuW(click.menu.Get(), MF_STRING, 1, L"Open");
    ::AppendMenuW(click.menu.Get(), MF_STRING, 2, L"Properties");

    click.result = handler->QueryContextMenu(click.menu.Get(), options.indexMenu, options.idCmdFirst,
                                             options.idCmdLast, options.flags);
    click.shellItems = ReadMenu(click.menu.Get());
    if (options.indexMenu < click.shellItems.size())
        click.popup = click.shellItems[options.indexMenu].submenu;
    if (click.popup)
        click.popupItems = ReadMenu(click.popup);
    return click;
}
