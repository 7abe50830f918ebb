/*
 * Asks a context-menu handler to fill an empty menu, gathers help lines for the popup's items and
 * words it all as text. BuildMenu makes the MenuBuild that the lookup and the two formatters read;
 * FormatMenu prints the call and the shell's menu, then hands over to FormatPopup for the table.
 * The help list runs parallel to click.popupItems, so the two must keep the same length and order.
 */
#include "shell/MenuTree.h"

#include "check/MenuText.h"
#include "console/ResultText.h"
#include "console/TextFormat.h"
#include "win/Text.h"

namespace
{
std::wstring BitmapText(HBITMAP bitmap)
{
    if (!bitmap)
        return L"no bitmap";
    BITMAP info = {};
    // GetObjectW returns the number of bytes it filled in; at any other count the width and height
    // cannot be relied on, so only the bitmap's presence is told.
    if (::GetObjectW(bitmap, sizeof(info), &info) != sizeof(info))
        return L"bitmap attached";
    return L"bitmap attached (" + std::to_wstring(info.bmWidth) + L"x" + std::to_wstring(info.bmHeight) + L")";
}
}

MenuBuild BuildMenu(IContextMenu* handler, UINT firstId, UINT lastId)
{
    MenuBuild build;
    build.firstId = firstId;
    build.lastId = lastId;
    build.click = QueryMenu(handler, {0, firstId, lastId, CMF_NORMAL, false});
    for (const MenuEntry& item : build.click.popupItems)
    {
        // An id below firstId would wrap round in the unsigned subtraction, so such an item gets
        // an empty HelpLine, which still keeps the lists in step. With first id 100, id 103 is
        // asked about as offset 3.
        const bool hasHelp = !item.IsSeparator() && item.id >= firstId;
        build.help.push_back(hasHelp ? ReadHelpLine(handler, item.id - firstId) : HelpLine{});
    }
    return build;
}

// The pointer leads into build, so it holds only while build lives and its popupItems stay
// unchanged; null when no item has the offset.
const MenuEntry* ItemAtOffset(const MenuBuild& build, UINT offset)
{
    for (const MenuEntry& item : build.click.popupItems)
    {
        if (item.IsSeparator() ? item.position == offset : item.id - build.firstId == offset)
            return &item;
    }
    return nullptr;
}

std::wstring ItemText(const MenuEntry& item)
{
    return item.IsSeparator() ? std::wstring(L"separator") : Quoted(item.text);
}

std::wstring FormatMenu(const MenuBuild& build)
{
    const RightClick& click = build.click;
    std::wstring text = L"Menu: QueryContextMenu(index 0, first id " + std::to_wstring(build.firstId) +
                        L", last id " + std::to_wstring(build.lastId) + L", CMF_NORMAL) returned " +
                        ResultText(click.result);
    // Only a success code carries a count of ids; a failed call shows its result alone.
    if (SUCCEEDED(click.result))
        text += L": " + Counted(click.IdsUsed(), L"id", L"ids") + L" used";
    text += L"\n  The shell's menu now holds:\n";
    if (click.shellItems.empty())
        text += L"    nothing\n";
    for (const MenuEntry& item : click.shellItems)
    {
        text += L"    position " + std::to_wstring(item.position) + L": " + ItemText(item);
        if (item.submenu)
            text += L", opens the popup below";
        if (!item.IsSeparator())
            text += L", " + BitmapText(item.uncheckedBitmap);
        text += L"\n";
    }
    if (!click.popup)
        return text;
    // The popup takes its title from the shell's first item, so a set click.popup must imply that
    // shellItems is not empty.
    return text + FormatPopup(build, Quoted(click.shellItems[0].text));
}

std::wstring FormatPopup(const MenuBuild& build, const std::wstring& title)
{
    const RightClick& click = build.click;
    std::wstring text = L"  The " + title + L" popup";
    if (click.popupItems.empty())
        return text + L" is empty.\n";
    text += L" (offset: the number the shell hands back to InvokeCommand, and what lvmenu pick takes;\n"
            L"   a separator takes one as well, though it carries no id):\n"
            L"    position  offset  id      item\n";
    for (size_t i = 0; i < click.popupItems.size(); ++i)
    {
        const MenuEntry& item = click.popupItems[i];
        const bool hasId = !item.IsSeparator();
        // The widths 10, 8 and 8 match the heading's columns, so change both together; the item
        // text starts after 4 + 10 + 8 + 8 = 30 characters.
        text += L"    " + Padded(std::to_wstring(item.position), 10) +
                Padded(std::to_wstring(hasId ? item.id - build.firstId : item.position), 8) +
                Padded(hasId ? std::to_wstring(item.id) : std::wstring(L"-"), 8) + ItemText(item);
        const std::wstring drawn = item.IsSeparator() ? std::wstring() : DrawnTextNote(item.text);
        text += (drawn.empty() ? L"" : L" (" + drawn + L")") + std::wstring(L"\n");
        if (!hasId)
            continue;
        const HelpLine& help = build.help[i];
        text += L"                              help: ";
        // A handler may report success without writing a text, so help.written is tested apart
        // from the result.
        if (FAILED(help.result))
            text += L"GetCommandString returned " + ResultText(help.result);
        else if (!help.written || help.text.empty())
            text += L"none";
        else
            text += help.text;
        text += L"\n";
    }
    return text;
}
