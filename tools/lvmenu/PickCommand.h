#pragma once

#include <string>
#include <vector>

// `lvmenu pick [--dll FILE] [--first-id N] OFFSET PATH...`: builds the menu and
// invokes the command offset through IContextMenu::InvokeCommand, as the shell
// does when the user picks an item. Returns the process exit code: 0 done, 1 the
// handler could not be activated or a call failed, 2 bad usage.
int RunPickCommand(const std::vector<std::wstring>& arguments);
