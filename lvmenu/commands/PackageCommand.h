#pragma once

#include <string>
#include <vector>

// lvmenu package register|unregister|status: the sparse package that gives the
// Windows 11 first-level entry its identity, through Windows' package manager.
int RunPackageCommand(const std::vector<std::wstring>& arguments);
