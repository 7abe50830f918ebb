// The five entry points that COM, the shell, regsvr32 and installers call.
#include <windows.h>

#include "Module.h"
#include "ObjectMap.h"
#include "ServerRegistration.h"
#include "win/ComBoundary.h"

// Thread notifications stay on: the statically linked runtime keeps per-thread state.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // At process exit the class objects die with the process; on FreeLibrary they
    // are released so that nothing of the server stays behind.
    if (reason == DLL_PROCESS_DETACH && !reserved)
        ReleaseCachedClassObjects();
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    return GetClassObjectFromMap(rclsid, riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    return Module().GetLockCount() == 0 ? S_OK : S_FALSE;
}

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
