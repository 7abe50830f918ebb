#pragma once

#include <string>
#include <vector>

// `lvmenu help [COMMAND]`: every command's usage, or that one's.
int RunHelpCommand(const std::vector<std::wstring>& arguments);
