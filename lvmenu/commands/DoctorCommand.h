#pragma once

#include <string>
#include <vector>

// `lvmenu doctor`: why there is no Lorvane entry at all. The chain the shell follows,
// link by link, in this lvmenu's registry view: OK, or the problem with the command
// that fixes it. Returns 0 when every link holds, 1 otherwise, 2 for bad usage.
int RunDoctorCommand(const std::vector<std::wstring>& arguments);
