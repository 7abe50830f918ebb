#pragma once

#include <string>
#include <vector>

// `lvmenu check [--strict] FILE`: lints a definition file and prints one line per
// finding, then a summary. Returns the process exit code: 0 clean or warnings only,
// 1 errors found (a file that does not load is one), or with --strict any finding,
// 2 bad usage or a file that cannot be checked.
int RunCheckCommand(const std::vector<std::wstring>& arguments);
