#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

#include "win/ComPtr.h"

// Selections as Windows 11 hands them to an Explorer command.

// The shell's own item array for real paths, in this order; the paths may lie in
// different folders. Null when a path cannot be parsed (the shell parses at most
// about 260 characters).
ComPtr<IShellItemArray> ShellItemSelection(const std::vector<std::wstring>& paths);

// A hand-made item array for selections the shell cannot parse: each item answers
// SIGDN_FILESYSPATH with its path however long, or, where there is none, fails as a
// virtual item does. Nothing else of the items is answered.
ComPtr<IShellItemArray> NamedItemSelection(const std::vector<std::optional<std::wstring>>& paths);
