#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "shellhost/ContextMenuHost.h"

// QueryContextMenu on a real, empty shell menu, everything it left there, and the
// help line of every text item of the popup.
struct MenuBuild
{
    UINT firstId = 0;
    UINT lastId = 0;
    RightClick click;
    std::vector<HelpLine> help;  // one for each popup item; a separator's is never asked for
};

// Plays the shell's part: QueryContextMenu at index 0 of an empty menu with the id
// range firstId..lastId and CMF_NORMAL, then GetCommandString(GCS_HELPTEXTW) for
// every text item of the popup.
MenuBuild BuildMenu(IContextMenu* handler, UINT firstId, UINT lastId);

// The popup item at a command offset: its id less the first id; a separator takes
// the offset of its position, as every item of the popup takes one id.
const MenuEntry* ItemAtOffset(const MenuBuild& build, UINT offset);

std::wstring FormatMenu(const MenuBuild& build);

// The popup's items alone, as a table under "The TITLE popup".
std::wstring FormatPopup(const MenuBuild& build, const std::wstring& title);

// "separator" or the quoted text.
std::wstring ItemText(const MenuEntry& item);
