#pragma once

#include <string>
#include <vector>

// `lvmenu check FILE`: lints a definition file and prints its findings.
// Returns the process exit code: 0 clean or warnings only, 1 errors found, 2 bad usage.
int RunCheckCommand(const std::vector<std::wstring>& arguments);
