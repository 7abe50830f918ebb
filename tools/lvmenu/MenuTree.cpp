#include "MenuTree.h"

#include "ResultText.h"
#include "TextFormat.h"
#include "win/LastError.h"

namespace
{
// A help line longer than this is cut by the handler, as the shell's buffer would cut it.
constexpr UINT kHelpCapacity = 1024;
// Written into the buffer first, to tell a help line from a buffer left untouched.
constexpr wchar_t kUntouched = 0xFFFF;

std::vector<MenuRow> ReadRows(HMENU menu)
{
    std::vector<MenuRow> rows;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        wchar_t text[512] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU | MIIM_CHECKMARKS;
        info.dwTypeData = text;
        info.cch = sizeof(text) / sizeof(text[0]);
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        MenuRow row;
        row.position = static_cast<UINT>(position);
        row.separator = (info.fType & MFT_SEPARATOR) != 0;
        row.id = info.wID;
        row.text = row.separator ? std::wstring() : std::wstring(text);
        row.submenu = info.hSubMenu;
        row.bitmap = info.hbmpUnchecked;
        rows.push_back(std::move(row));
    }
    return rows;
}

void ReadHelp(IContextMenu* handler, UINT firstId, MenuRow& row)
{
    wchar_t buffer[kHelpCapacity];
    buffer[0] = kUntouched;
    row.helpResult = handler->GetCommandString(row.id - firstId, GCS_HELPTEXTW, nullptr,
                                               reinterpret_cast<CHAR*>(buffer), kHelpCapacity);
    row.helpWritten = SUCCEEDED(row.helpResult) && buffer[0] != kUntouched;
    if (row.helpWritten)
        row.help.assign(buffer, ::wcsnlen(buffer, kHelpCapacity));
}

std::wstring BitmapText(HBITMAP bitmap)
{
    if (!bitmap)
        return L"no bitmap";
    BITMAP info = {};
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
    build.shellMenu.Reset(::CreatePopupMenu());
    if (!build.shellMenu)
    {
        build.result = LastErrorResult();
        return build;
    }
    build.result = handler->QueryContextMenu(build.shellMenu.Get(), 0, firstId, lastId, CMF_NORMAL);
    build.shellRows = ReadRows(build.shellMenu.Get());
    if (!build.shellRows.empty() && build.shellRows[0].submenu)
    {
        build.havePopup = true;
        build.popupRows = ReadRows(build.shellRows[0].submenu);
        for (MenuRow& row : build.popupRows)
        {
            if (!row.separator && row.id >= firstId)
                ReadHelp(handler, firstId, row);
        }
    }
    return build;
}

const MenuRow* RowAtOffset(const MenuBuild& build, UINT offset)
{
    for (const MenuRow& row : build.popupRows)
    {
        if (row.separator ? row.position == offset : row.id - build.firstId == offset)
            return &row;
    }
    return nullptr;
}

std::wstring ItemText(const MenuRow& row)
{
    return row.separator ? std::wstring(L"separator") : Quoted(row.text);
}

std::wstring FormatMenu(const MenuBuild& build)
{
    std::wstring text = L"Menu: QueryContextMenu(index 0, first id " + std::to_wstring(build.firstId) +
                        L", last id " + std::to_wstring(build.lastId) + L", CMF_NORMAL) returned " +
                        ResultText(build.result);
    if (SUCCEEDED(build.result))
        text += L": " + Counted(HRESULT_CODE(build.result), L"id", L"ids") + L" used";
    text += L"\n  The shell's menu now holds:\n";
    if (build.shellRows.empty())
        text += L"    nothing\n";
    for (const MenuRow& row : build.shellRows)
    {
        text += L"    position " + std::to_wstring(row.position) + L": " + ItemText(row);
        if (row.submenu)
            text += L", opens the popup below";
        if (!row.separator)
            text += L", " + BitmapText(row.bitmap);
        text += L"\n";
    }
    if (!build.havePopup)
        return text;

    text += L"  The " + Quoted(build.shellRows[0].text) + L" popup";
    if (build.popupRows.empty())
        return text + L" is empty.\n";
    text += L" (offset: the number the shell hands back to InvokeCommand, and what lvmenu pick takes;\n"
            L"   a separator takes one as well, though it carries no id):\n"
            L"    position  offset  id      item\n";
    for (const MenuRow& row : build.popupRows)
    {
        const bool hasId = !row.separator;
        text += L"    " + Padded(std::to_wstring(row.position), 10) +
                Padded(std::to_wstring(hasId ? row.id - build.firstId : row.position), 8) +
                Padded(hasId ? std::to_wstring(row.id) : std::wstring(L"-"), 8) + ItemText(row) + L"\n";
        if (row.separator)
            continue;
        text += L"                              help: ";
        if (FAILED(row.helpResult))
            text += L"GetCommandString returned " + ResultText(row.helpResult);
        else if (!row.helpWritten || row.help.empty())
            text += L"none";
        else
            text += row.help;
        text += L"\n";
    }
    return text;
}
