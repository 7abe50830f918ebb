#pragma once

#include <string>
#include <vector>

// `lvmenu show [--dll FILE] [--file DRAFT.xml] [--first-id N] [--explain] PATH...`: the
// handler's menu for a selection, the definition file it came from and, with
// --explain, why each entry that is not in it was left out. With --file, the menu a
// draft gives by lvmenu's copy of the rules, the DLL left out. Returns the process
// exit code: 0 done, 1 the handler could not be activated, the draft does not load
// or a call failed, 2 bad usage.
int RunShowCommand(const std::vector<std::wstring>& arguments);
