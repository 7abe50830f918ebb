#include <windows.h>

#include "Module.h"
#include "ObjectMap.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    switch (reason)
    {
    case DLL_PROCESS_ATTACH:
        ::DisableThreadLibraryCalls(instance);
        break;
    case DLL_PROCESS_DETACH:
        // At process exit the class objects die with the process; on FreeLibrary
        // they are released so that nothing of the server stays behind.
        if (!reserved)
            ReleaseCachedClassObjects();
        break;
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
