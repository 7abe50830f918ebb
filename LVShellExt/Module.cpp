#include "Module.h"

#include "Guids.h"
#include "registration/Registrar.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

HINSTANCE CLVShellExtModule::Instance() const noexcept
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

HRESULT CLVShellExtModule::AddCommonReplacements(CRegistrar& registrar) const
{
    return registrar.AddReplacement(L"APPID", kAppIdString);
}

CLVShellExtModule& Module() noexcept
{
    static CLVShellExtModule module;
    return module;
}
