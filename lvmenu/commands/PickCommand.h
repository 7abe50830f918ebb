#pragma once

#include <string>
#include <vector>

// `lvmenu pick [--dll FILE] [--file DRAFT.xml] [--first-id N] OFFSET PATH...`: builds
// the menu (the handler's, or a draft's by lvmenu's copy of the rules) and runs the
// item at the command offset with the handler's own pick code linked into lvmenu,
// printing what it started instead of showing a box. Returns the process exit code:
// 0 started (or About), 1 nothing could be started or a step failed, 2 bad usage.
int RunPickCommand(const std::vector<std::wstring>& arguments);
