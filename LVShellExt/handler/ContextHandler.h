#pragma once

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "win/Win32Handles.h"
#include "definitions/MenuCommand.h"
#include "handler/PopupCounters.h"
#include "handler/SelectionCapture.h"

// The object the shell drives for one context menu: it captures the selection,
// builds the "Lorvane" popup from the menu definitions and runs what is picked.
// One object serves one menu; nothing outlives it.
//
// Where each part lives, in the order of a right-click:
//   construction, Initialize            ContextHandler.cpp (capture: SelectionCapture.cpp)
//   QueryContextMenu, the fixed entries PopupMenu.cpp
//   the definition entries              DefinitionLoading.cpp (walk: ApplicableEntries.cpp,
//                                       search: DefinitionSearch.cpp)
//   GetCommandString                    HelpText.cpp
//   InvokeCommand, the script request   CommandDispatch.cpp
//   LocateApplication                   ApplicationLookup.cpp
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
    // Fills the popup from the first definition file that loads; false when the
    // build gave up, which leaves the popup without the fixed entries.
    bool AddDefinitionEntries(HMENU popup, PopupCounters& counters);
    // Put an entry that applies into the popup, with its record, while ids remain.
    void AddMenuItemEntry(HMENU popup, MenuCommand&& record, PopupCounters& counters);
    void AddSeparatorEntry(HMENU popup, MenuCommand&& record, PopupCounters& counters);
    void AddFixedEntries(HMENU popup, UINT idCmdFirst, PopupCounters& counters);

    // Installation lookup, afresh on every call.
    bool LocateApplication();

    // Commands.
    HRESULT DispatchCommand(const CMINVOKECOMMANDINFO& info);
    // Null when the offset has no help line.
    const wchar_t* HelpTextFor(UINT_PTR offset) const noexcept;

    SelectionList selection;
    CommandTable commands;
    wchar_t fileListPath[MAX_PATH] = {};
    wchar_t applicationPath[MAX_PATH] = {};
    wchar_t installedDefinitionPath[MAX_PATH] = {};
    BitmapHandle menuBitmap;
    // Offsets of the fixed entries in the popup built last; without one they hold
    // kNoCommandOffset.
    UINT menuEditorCommandId;
    UINT aboutCommandId;
    int fileCount = 0;
    int directoryCount = 0;
    int itemCount = 0;
};
