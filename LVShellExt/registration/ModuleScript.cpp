#include "registration/ModuleScript.h"

#include <atomic>

#include "Module.h"
#include "registration/Registrar.h"

namespace
{
std::atomic<bool> g_perUser{false};
}

void EnablePerUserRegistration() noexcept
{
    g_perUser = true;
}

bool PerUserRegistration() noexcept
{
    return g_perUser;
}

HRESULT RunModuleScript(UINT resourceId, ScriptMode mode, const ReplacementTable& replacements)
{
    CRegistrar registrar(PerUserRegistration() ? ClassesRootTarget::CurrentUser : ClassesRootTarget::Machine);
    // A pair that cannot be added fails the script where it is used, as an unknown name.
    for (const Replacement& replacement : replacements)
        registrar.AddReplacement(replacement.name, replacement.value);

    HRESULT hr = Module().AddCommonReplacements(registrar);
    if (FAILED(hr))
        return hr;
    return registrar.RunResource(Module().Instance(), resourceId, mode);
}
