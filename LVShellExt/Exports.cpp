// The five entry points that COM, the shell, regsvr32 and installers call.
#include <windows.h>

#include "Module.h"
#include "ObjectMap.h"
#include "ServerRegistration.h"
#include "win/ComBoundary.h"

// The statically linked C++ runtime sets aside a pool at load for exceptions thrown
// when memory is short, and frees it only through this hook (meant for leak
// checkers): without it each load would leave its pool in the host's heap. The pool
// is this DLL's alone, and at FreeLibrary no thread runs the DLL's code any more: COM
// frees it only once DllCanUnloadNow finds no object and no lock, and the DLL starts
// no thread of its own; nor does the DLL keep a static object whose destruction, which
// follows DllMain, could throw.
namespace __gnu_cxx
{
void __freeres() noexcept;
}

// Thread notifications stay on: the statically linked runtime keeps per-thread state.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // At process exit the class objects and the runtime's pool die with the process;
    // on FreeLibrary they are released, so that a host that loads the DLL again and
    // again keeps nothing of any load.
    if (reason == DLL_PROCESS_DETACH && !reserved)
    {
        ReleaseCachedClassObjects();
        __gnu_cxx::__freeres();
    }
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
