#pragma once

#include <string>
#include <vector>

// `lvmenu show [--dll FILE] [--first-id N] [--explain] PATH...`: the handler's menu
// for a selection, the definition file it came from and, with --explain, why each
// entry that is not in it was left out. Returns the process exit code: 0 done,
// 1 the handler could not be activated or a call failed, 2 bad usage.
int RunShowCommand(const std::vector<std::wstring>& arguments);
