#pragma once

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>

#include "win/Win32Handles.h"
#include "definitions/MenuCommand.h"
#include "menu/MenuItems.h"
#include "menu/PopupCounters.h"

// The object the shell drives for one context menu: it captures the selection,
// puts the menu's items (menu/MenuItems.h) into the "Lorvane" popup within the
// shell's id range and runs what is picked by its offset. One object serves one
// menu; nothing outlives it. ContextHandler.cpp holds the object and its commands,
// PopupMenu.cpp the popup.
class CLorvaneContextHandler : public IShellExtInit, public IContextMenu
{
public:
    static const QITAB* InterfaceMap() noexcept;

    // IShellExtInit
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pdtobj, HKEY hkeyProgID) override;

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) override;
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* pici) override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, CHAR* pszName, UINT cchMax) override;

protected:
    CLorvaneContextHandler();
    ~CLorvaneContextHandler() = default;

private:
    // A value that no 16-bit command offset can equal.
    static constexpr UINT kNoCommandOffset = 0xFFFFFFFF;

    // Selection capture.
    HRESULT CaptureSelection(IDataObject* dataObject);

    // Popup building within `capacity` ids (see PopupIdCapacity); returns the next
    // free command id after the popup's items. Every build forgets the one before,
    // so that offsets always mean the popup the shell shows.
    UINT BuildPopupMenu(HMENU popup, UINT idCmdFirst, UINT capacity);
    // Puts one item of the menu into the popup at the counters' id and position.
    void AddItem(HMENU popup, const MenuListItem& item, PopupCounters& counters);
    void AddMenuItemEntry(HMENU popup, const MenuCommand& record, PopupCounters& counters);
    void AddSeparatorEntry(HMENU popup, PopupCounters& counters);

    // Commands.
    HRESULT DispatchCommand(const CMINVOKECOMMANDINFO& info);
    // The menu's item at a command offset of the popup built last; false where it has none.
    bool ItemAtOffset(UINT_PTR offset, MenuListItem& item) const noexcept;
    // Null when the offset has no help line.
    const wchar_t* HelpTextFor(UINT_PTR offset) const noexcept;

    // Writes a path the menu model gave back into one of the path fields below.
    static void KeepPath(wchar_t (&field)[MAX_PATH], const std::wstring& path) noexcept;

    SelectionList selection;
    CommandTable commands;
    // Written from the menu model's results: the file list of the latest script
    // request handed over, the application the latest pick found and the installed
    // definition file the latest popup build found (these two empty where the lookup
    // found no installation).
    wchar_t fileListPath[MAX_PATH] = {};
    wchar_t applicationPath[MAX_PATH] = {};
    wchar_t installedDefinitionPath[MAX_PATH] = {};
    BitmapHandle menuBitmap;
    // Despite their names these hold command offsets (the id less idCmdFirst), not
    // ids: the fixed entries' offsets in the popup built last, kNoCommandOffset
    // without one.
    UINT menuEditorCommandId;
    UINT aboutCommandId;
    int fileCount = 0;
    int directoryCount = 0;
    int itemCount = 0;
};
