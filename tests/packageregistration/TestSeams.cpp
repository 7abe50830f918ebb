// The seams of the tests' build of lvpackage, each read from the environment that the
// test gives it, or lvpackage's own value:
//   LV_PACKAGE_WAIT_MS   the longest wait for one operation, in milliseconds
//   LV_RUNTIME_LIBRARY   the DLL that the Windows Runtime's functions are taken from
#include <cstdlib>
#include <string>

#include "packageregistration/PackageSeams.h"

namespace
{
std::wstring Environment(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}
}

DWORD DeploymentWaitLimit()
{
    const std::wstring text = Environment(L"LV_PACKAGE_WAIT_MS");
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text.c_str(), &end, 10);
    return !text.empty() && *end == L'\0' && value > 0 ? static_cast<DWORD>(value) : kDeploymentWaitLimit;
}

const wchar_t* RuntimeLibrary()
{
    static const std::wstring library = Environment(L"LV_RUNTIME_LIBRARY");
    return library.empty() ? kRuntimeLibrary : library.c_str();
}
