#pragma once

#include <windows.h>
#include <objidl.h>

#include <string>
#include <vector>

#include "win/ComPtr.h"

// The shell's own data object for real file-system paths in one folder, as Explorer
// hands it over.
ComPtr<IDataObject> ShellSelection(const std::vector<std::wstring>& paths);

// What a hand-made data object offers, for selections the shell never produces.
struct DropListOptions
{
    bool offerDropList = true;   // false: GetData refuses CF_HDROP
    bool nullMemory = false;     // true: GetData succeeds with a null HGLOBAL
};

// A hand-made CF_HDROP data object holding exactly these paths, however long.
// `releases` counts the ReleaseStgMedium calls on what it handed out.
ComPtr<IDataObject> DropListSelection(const std::vector<std::wstring>& paths, DropListOptions options = {},
                                      LONG* releases = nullptr);
