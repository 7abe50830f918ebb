// The self-registration entry points that regsvr32 and installers call.
#include <windows.h>

#include "ComBoundary.h"
#include "registration/ServerRegistration.h"

STDAPI DllRegisterServer()
{
    return GuardedCall([] { return RegisterServer(); });
}

STDAPI DllUnregisterServer()
{
    return GuardedCall([] { return UnregisterServer(); });
}

// regsvr32 /i[:cmdline] calls this with install true, /u /i[:cmdline] with install false.
STDAPI DllInstall(BOOL install, LPCWSTR commandLine)
{
    return GuardedCall([&] { return InstallServer(install != FALSE, commandLine); });
}
