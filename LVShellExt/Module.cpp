#include "Module.h"

#include "Guids.h"
#include "registration/Registrar.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

HINSTANCE CLVShellExtModule::Instance() const noexcept
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

void CLVShellExtModule::StayLoadedAfterThrow() const noexcept
{
    HMODULE pinned = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                         reinterpret_cast<LPCWSTR>(Instance()), &pinned);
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
