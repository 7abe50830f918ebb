#pragma once

#include <windows.h>
#include <msxml2.h>

#include <string>
#include <vector>

#include "definitions/Selection.h"
#include "menu/MenuItems.h"
#include "shell/MenuTree.h"
#include "win/ComPtr.h"

// The popup as lvmenu's own copy of the definition rules builds it from a loaded
// document, without the registered DLL. A draft is judged this way because the DLL
// finds its file only through the user's shell folders, which every other program
// reads too; and a pick runs this way so that lvmenu can say what it started.

// The items in popup order: an item's index is its command offset. Empty where the
// handler would put no popup into the menu.
struct RulesMenu
{
    UINT firstId = 0;
    UINT lastId = 0;
    MenuList items;
};

// Every entry of the document that applies to the selection, while ids remain in
// firstId..lastId, then the fixed entries: the walk the handler makes. A failing DOM
// call ends the walk and keeps what came before, as in the handler; without a document
// (none loaded) the fixed entries stand alone.
RulesMenu BuildRulesMenu(IXMLDOMDocument2* document, const SelectionCounts& counts, const SelectionList& selection,
                         UINT firstId, UINT lastId);

// The same items laid out as a popup read back from a menu, with their help lines.
MenuBuild AsMenuBuild(const RulesMenu& menu);

// The draft that COMMAND was given, as a full path, loaded into a document of its own;
// then lvmenu says which draft is judged, and how. False, once the fault is told on
// standard error, when there is no such file or it does not load.
bool OpenDraft(const wchar_t* command, const std::wstring& given, std::wstring& path,
               ComPtr<IXMLDOMDocument2>& document);
