#include "Module.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

HINSTANCE CLVShellExtModule::Instance() const noexcept
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

CLVShellExtModule& Module() noexcept
{
    static CLVShellExtModule module;
    return module;
}
