#pragma once

#include <windows.h>
#include <objidl.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "definitions/Selection.h"

// The least work each measured step cannot do without under the definition format's
// rules, done with the platform's calls alone, so that a figure over its floor is
// our own work. Each returns the seconds it took.

// Where a floor puts its menu: the shell's menu, made before the timing starts, and
// the bitmap the handler loaded when it was created.
struct FloorMenu
{
    HMENU shellMenu;
    HBITMAP bitmap;
};

// The selection as Initialize keeps it: the paths that name existing items, counted.
struct CapturedSelection
{
    SelectionList paths;
    int files = 0;
    int directories = 0;
};

// What a floor did, for telling that it did the same work as the handler.
struct FloorWork
{
    bool loaded = false;
    // Items put into the popup: entries, the separator behind them, the fixed entries.
    int inserted = 0;
};

// Initialize's share: the drop list fetched from the data object, every path read
// with one DragQueryFileW into a buffer that takes any path, its attributes read
// with one GetFileAttributesW, the medium released.
double TimeCaptureFloor(IDataObject* selection, CapturedSelection& captured);

// QueryContextMenu's share over a selection captured before: COM opened, the roaming
// application-data folder named (SHGetFolderPathW), a DOMDocument30 made, the
// definition file below it opened as a stream (SHCreateStreamOnFileEx, read-only)
// and loaded from it, the root's children walked, each entry's values looked up as
// the format prescribes (the first descendant of each value's name, a menu item's
// texts and every filter element of EntryFilters, and the attributes the filters
// read), the entry judged by the filters' own tests (which the DOM's work dwarfs),
// each distinct mask once over the selection's names found once, the popup made with
// an item for each entry that applies, a separator and the two fixed entries, and put
// into the shell's menu with its separator and bitmap.
double TimeMenuFloor(const CapturedSelection& captured, FloorMenu menu, FloorWork& work);

// The classic right-click's floor: the capture's, then the menu's, timed as one.
double TimeRightClickFloor(IDataObject* selection, FloorMenu menu, FloorWork& work);

// The paths of an item array's items named the cheap way: each item's id list taken
// once (SHGetIDListFromObject), the parent folder bound once (SHBindToParent on the
// first item; the items are taken to share it), and for each item SFGAO_FILESYSTEM
// checked and the parsing name asked of that folder. `named` counts the items named.
double TimeCheapItemNaming(IShellItemArray* items, int& named);

// The Windows 11 right-click's floor: the classic floor, then the cheap naming.
double TimeModernFloor(IDataObject* selection, IShellItemArray* items, FloorMenu menu, FloorWork& work, int& named);

// The same paths named as the Windows 11 right-click did before: GetItemAt, then
// GetDisplayName with SIGDN_FILESYSPATH, for each item; and the one question whether
// a drive is remote.
double TimeItemArrayPaths(IShellItemArray* items, int& named);
double TimeDriveTypeQuery();
