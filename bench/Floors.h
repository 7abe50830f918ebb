#pragma once

#include <objidl.h>
#include <shobjidl.h>

#include <string>
#include <vector>

// The least work each measured step cannot do without, done with the platform's
// calls alone. Each returns the seconds it took.

// COM opened, a DOMDocument30 made, the file loaded synchronously and the root's
// children walked (type, and name of the elements), everything released and COM
// closed again. False in `loaded` when the file did not load.
double TimeDocumentWalk(const std::wstring& path, bool& loaded);

// The mask test the definition entries call for: for each mask, the names in order
// until the first that does not match.
struct MaskPasses
{
    std::vector<std::wstring> masks;
    std::vector<const wchar_t*> names;
};

// The document walk followed by the mask passes, timed as one.
double TimeDocumentWalkAndMasks(const std::wstring& path, const MaskPasses& passes, bool& loaded);

// The drop list fetched from the data object, every path read out of it and its
// attributes read, the medium released. `accepted` counts the paths that exist.
double TimeDropListRead(IDataObject* selection, int& accepted);

// What the Windows 11 right-click asks the platform beyond the classic one: the
// file-system path of every item of the shell's item array (GetItemAt, then
// GetDisplayName with SIGDN_FILESYSPATH), `named` counting the items that have one;
// and the one question whether the items' drive is remote.
double TimeItemArrayPaths(IShellItemArray* items, int& named);
double TimeDriveTypeQuery();
