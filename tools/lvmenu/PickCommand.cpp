#include "PickCommand.h"

#include "Console.h"
#include "MenuSession.h"
#include "ResultText.h"
#include "commands/InstallLocation.h"
#include "commands/ProductNames.h"

namespace
{
constexpr wchar_t kPickUsage[] = L"usage: lvmenu pick [--dll FILE] [--first-id N] OFFSET PATH...\n";
}

int RunPickCommand(const std::vector<std::wstring>& arguments)
{
    MenuOptions options;
    std::wstring error;
    unsigned long offset = 0;
    const bool parsed = ParseMenuOptions(arguments, false, options, error);
    if (parsed && !options.positional.empty() && !ParseNumber(options.positional[0], 0, 0xFFFF, offset))
        error = L"OFFSET must be a number from 0 to 65535, not " + options.positional[0];
    if (!parsed || options.positional.size() < 2 || !error.empty())
    {
        WriteError((error.empty() ? std::wstring() : L"lvmenu pick: " + error + L"\n") + kPickUsage);
        return 2;
    }

    MenuSession session;
    const std::vector<std::wstring> paths(options.positional.begin() + 1, options.positional.end());
    if (!OpenMenu(options, paths, session))
        return 1;
    if (FAILED(session.build.click.result))
    {
        WriteOut(FormatMenu(session.build));
        return 1;
    }

    std::wstring text = L"Pick: offset " + std::to_wstring(offset) + L" is ";
    const MenuEntry* item = ItemAtOffset(session.build, static_cast<UINT>(offset));
    text += item ? ItemText(*item) + L" at popup position " + std::to_wstring(item->position)
                : std::wstring(L"no item of the popup");
    wchar_t application[MAX_PATH] = {};
    text += LookUpInstalledFile(kApplicationFile, application) == InstallLookup::Found
                ? L"\n  InstallLocation names the application " + std::wstring(application)
                : std::wstring(L"\n  InstallLocation names no application: the handler will show its error box");
    WriteOut(text + L"\n");

    const HRESULT result = InvokeAtOffset(session.handler.menu.Get(), static_cast<UINT>(offset));
    WriteOut(L"  IContextMenu::InvokeCommand(lpVerb = MAKEINTRESOURCEA(" + std::to_wstring(offset) + L")) returned " +
             ResultText(result) + L"\n");
    return FAILED(result) ? 1 : 0;
}
