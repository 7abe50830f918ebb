#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

#include "win/ComPtr.h"
#include "win/Win32Handles.h"

// The selections Windows 11 hands to an Explorer command: shell item arrays.

// The shell's own item array for existing items, in this order; they may lie in
// different folders. Null when a path names no item (the shell parses at most about
// MAX_PATH characters) or the shell refuses.
ComPtr<IShellItemArray> ShellItemSelection(const std::vector<std::wstring>& paths);

// The shell's own item array for these full ids, in this order: any items the shell
// knows, This PC as well as files. Null when there is none or the shell refuses.
ComPtr<IShellItemArray> IdListSelection(const std::vector<ItemIdList>& items);

// A hand-made item array for selections the shell cannot parse: each item answers
// SIGDN_FILESYSPATH with its path however long or, for an empty optional, fails as a
// virtual item does. The items answer nothing else.
ComPtr<IShellItemArray> NamedItemSelection(const std::vector<std::optional<std::wstring>>& paths);
