#include "ServerRegistration.h"

#include <atomic>

#include "Guids.h"
#include "ObjectMap.h"
#include "registration/Registrar.h"
#include "resource.h"
#include "win/ComBoundary.h"
#include "win/ThisModule.h"

namespace
{
// Per-user registration, once switched on, stays on for the rest of the process.
std::atomic<bool> g_perUser{false};

// Runs one of the DLL's own REGISTRY resources. Every script receives the AppID.
HRESULT RunModuleScript(UINT resourceId, ScriptMode mode)
{
    CRegistrar registrar(g_perUser ? ClassesRootTarget::CurrentUser : ClassesRootTarget::Machine);
    const HRESULT hr = AddServerReplacements(registrar);
    if (FAILED(hr))
        return hr;
    return registrar.RunResource(ThisModule(), resourceId, mode);
}

// Keeps the system's default locale as the thread locale for the scope's life.
class SystemLocaleScope
{
public:
    SystemLocaleScope() noexcept : saved_(::GetThreadLocale()) { ::SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    ~SystemLocaleScope() { ::SetThreadLocale(saved_); }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

private:
    LCID saved_;
};
}

std::vector<UINT> ServerScripts()
{
    std::vector<UINT> scripts{IDR_APPID_SCRIPT};
    for (ObjectMapEntry* entry = ObjectMap(); entry->clsid; ++entry)
        scripts.push_back(entry->registryScript);
    return scripts;
}

HRESULT AddServerReplacements(CRegistrar& registrar)
{
    return registrar.AddReplacement(L"APPID", kAppIdString);
}

// The object map's classes declare no component categories, so there are none to
// register or unregister beside their class entries.
HRESULT RegisterServer()
{
    SystemLocaleScope locale;
    HRESULT hr = S_OK;
    for (UINT script : ServerScripts())
    {
        hr = RunModuleScript(script, ScriptMode::Register);
        if (FAILED(hr))
            return hr;
    }
    return hr;
}

// In the reverse order: the AppID goes last.
HRESULT UnregisterServer()
{
    SystemLocaleScope locale;
    const std::vector<UINT> scripts = ServerScripts();
    HRESULT hr = S_OK;
    for (auto script = scripts.rbegin(); script != scripts.rend(); ++script)
    {
        hr = RunModuleScript(*script, ScriptMode::Unregister);
        if (FAILED(hr))
            return hr;
    }
    return hr;
}

HRESULT InstallServer(bool install, const wchar_t* commandLine)
{
    if (commandLine && ::CompareStringOrdinal(commandLine, -1, L"user", -1, TRUE) == CSTR_EQUAL)
        g_perUser = true;

    if (!install)
        return UnregisterServer();
    // A registration cut short by an exception is taken back like one that failed.
    const HRESULT hr = GuardedCall([] { return RegisterServer(); });
    if (FAILED(hr))
        UnregisterServer();
    return hr;
}
