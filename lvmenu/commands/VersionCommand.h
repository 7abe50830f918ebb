#pragma once

#include <string>
#include <vector>

// `lvmenu --version`: lvmenu's version and architecture, and those of the DLL that
// activating the handler would load.
int RunVersionCommand(const std::vector<std::wstring>& arguments);
