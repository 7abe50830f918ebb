#include "registration/ServerRegistration.h"

#include "Guids.h"
#include "ObjectMap.h"
#include "registration/ModuleScript.h"
#include "resource.h"

namespace
{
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

HRESULT RunAppIdScript(ScriptMode mode)
{
    return RunModuleScript(IDR_APPID_SCRIPT, mode, {{L"APPID", kAppIdString}});
}
}

// The object map's classes declare no component categories, so there are none to
// register or unregister beside their class entries.
HRESULT RegisterServer()
{
    SystemLocaleScope locale;
    HRESULT hr = RunAppIdScript(ScriptMode::Register);
    if (FAILED(hr))
        return hr;
    for (ObjectMapEntry* entry = ObjectMap(); entry->clsid; ++entry)
    {
        hr = entry->updateRegistry(true);
        if (FAILED(hr))
            return hr;
    }
    return hr;
}

HRESULT UnregisterServer()
{
    SystemLocaleScope locale;
    HRESULT hr = S_OK;
    for (ObjectMapEntry* entry = ObjectMap(); entry->clsid; ++entry)
    {
        hr = entry->updateRegistry(false);
        if (FAILED(hr))
            return hr;
    }
    return RunAppIdScript(ScriptMode::Unregister);
}

HRESULT InstallServer(bool install, const wchar_t* commandLine)
{
    if (commandLine && ::CompareStringOrdinal(commandLine, -1, L"user", -1, TRUE) == CSTR_EQUAL)
        EnablePerUserRegistration();

    if (!install)
        return UnregisterServer();
    const HRESULT hr = RegisterServer();
    if (FAILED(hr))
        UnregisterServer();
    return hr;
}
