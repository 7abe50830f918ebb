#include "shellhost/ContextMenuHost.h"

#include <cwchar>

#include "win/LastError.h"

namespace
{
// A help line longer than this is cut by the handler, as the shell's buffer would cut it.
constexpr UINT kHelpCapacity = 1024;
// Written into the buffer first, to tell a help line from a buffer left untouched.
constexpr wchar_t kUntouched = 0xFFFF;

bool ReadItem(HMENU menu, UINT position, MenuEntry& item)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_CHECKMARKS;
    if (!::GetMenuItemInfoW(menu, position, TRUE, &info))
        return false;
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = &text[0];
    info.cch = static_cast<UINT>(text.size());
    if (!::GetMenuItemInfoW(menu, position, TRUE, &info))
        return false;
    text.resize(::wcsnlen(text.c_str(), text.size()));

    item.position = position;
    item.type = info.fType;
    item.id = info.wID;
    item.state = info.fState;
    item.text = std::move(text);
    item.submenu = info.hSubMenu;
    item.uncheckedBitmap = info.hbmpUnchecked;
    item.checkedBitmap = info.hbmpChecked;
    return true;
}
}

std::vector<MenuEntry> ReadMenu(HMENU menu)
{
    std::vector<MenuEntry> items;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        MenuEntry item;
        if (ReadItem(menu, static_cast<UINT>(position), item))
            items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::wstring> MenuTexts(const std::vector<MenuEntry>& items)
{
    std::vector<std::wstring> texts;
    for (const MenuEntry& item : items)
        texts.push_back(item.IsSeparator() ? L"-" : item.text);
    return texts;
}

std::vector<std::wstring> MenuTexts(HMENU menu)
{
    return MenuTexts(ReadMenu(menu));
}

MenuHandle ExplorerMenu()
{
    MenuHandle menu(::CreatePopupMenu());
    if (menu)
    {
        ::AppendMenuW(menu.Get(), MF_STRING, 1, L"Open");
        ::AppendMenuW(menu.Get(), MF_STRING, 2, L"Properties");
    }
    return menu;
}

RightClick QueryMenu(IContextMenu* handler, QueryOptions options)
{
    RightClick click;
    click.menu = options.shellItems ? ExplorerMenu() : MenuHandle(::CreatePopupMenu());
    if (!click.menu)
    {
        click.result = LastErrorResult();
        return click;
    }
    click.result =
        handler->QueryContextMenu(click.menu.Get(), options.indexMenu, options.idCmdFirst, options.idCmdLast,
                                  options.flags);
    click.shellItems = ReadMenu(click.menu.Get());
    if (options.indexMenu < click.shellItems.size())
        click.popup = click.shellItems[options.indexMenu].submenu;
    if (click.popup)
        click.popupItems = ReadMenu(click.popup);
    return click;
}

HelpLine ReadHelpLine(IContextMenu* handler, UINT offset)
{
    HelpLine help;
    wchar_t buffer[kHelpCapacity];
    buffer[0] = kUntouched;
    help.result =
        handler->GetCommandString(offset, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(buffer), kHelpCapacity);
    help.written = SUCCEEDED(help.result) && buffer[0] != kUntouched;
    if (help.written)
        help.text.assign(buffer, ::wcsnlen(buffer, kHelpCapacity));
    return help;
}

CMINVOKECOMMANDINFO PickOfOffset(UINT offset, InvokeOptions options)
{
    CMINVOKECOMMANDINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = options.mask;
    info.hwnd = options.owner;
    info.lpVerb = MAKEINTRESOURCEA(offset);
    info.nShow = options.show;
    return info;
}

HRESULT InvokeAtOffset(IContextMenu* handler, UINT offset, InvokeOptions options)
{
    CMINVOKECOMMANDINFO info = PickOfOffset(offset, options);
    return handler->InvokeCommand(&info);
}
