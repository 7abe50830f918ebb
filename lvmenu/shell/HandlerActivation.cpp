#include "shell/HandlerActivation.h"

#include "Guids.h"
#include "installation/ClassRegistration.h"
#include "installation/ModuleFile.h"
#include "console/ResultText.h"
#include "win/FullPath.h"
#include "win/ThisModule.h"

namespace
{
// The module whose image holds the object's interface table: where its code runs from.
std::wstring ModuleOf(IUnknown* object)
{
    HMODULE module = nullptr;
    const void* table = *reinterpret_cast<void* const*>(object);
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(table), &module))
        return {};
    std::wstring path;
    return SUCCEEDED(ModulePath(module, path)) ? path : std::wstring();
}

HRESULT Failed(HRESULT result, std::wstring& error, const std::wstring& what)
{
    error = what + L" returned " + ResultText(result);
    return result;
}

// The handler from the server DLL at `path`, through its own class object.
HRESULT LoadFromFile(const std::wstring& path, ActivatedHandler& handler, std::wstring& error)
{
    handler.server = std::make_unique<ServerDll>(path);
    if (!handler.server->Loaded())
    {
        const HRESULT result = Failed(handler.server->LoadResult(), error, L"LoadLibrary(" + path + L")");
        const WORD machine = ReadModuleFile(path).machine;
        if (result == HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT) && machine != IMAGE_FILE_MACHINE_UNKNOWN &&
            machine != OwnMachine())
            error += L"\n  " + path + L" is " + MachineText(machine) + L", and this lvmenu is " +
                     MachineText(OwnMachine()) + L": run the " + Bitness(machine) + L" lvmenu instead";
        return result;
    }
    if (!handler.server->ExportsClassObjects())
    {
        error = path + L" exports no DllGetClassObject";
        return E_FAIL;
    }

    const wchar_t* failedCall = L"";
    const HRESULT result = CreateFromServer(*handler.server, CLSID_LorvaneContextHandler, IID_IShellExtInit,
                                            handler.init.PutVoid(), &failedCall);
    if (FAILED(result))
        return Failed(result, error, failedCall);
    return S_OK;
}
}

HRESULT ActivateHandler(const std::wstring& dllPath, ActivatedHandler& handler, std::wstring& error)
{
    HRESULT result = S_OK;
    if (!dllPath.empty())
    {
        const std::wstring path = FullPath(dllPath);
        result = LoadFromFile(path, handler, error);
        if (FAILED(result))
            return result;
        handler.how = L"loaded from the DLL named by --dll: LoadLibrary, DllGetClassObject, "
                      L"IClassFactory::CreateInstance";
    }
    else
    {
        // Windows' HKEY_CLASSES_ROOT shows HKCU\Software\Classes merged in, the
        // per-user entry first; where the two differ, COM here does not see it.
        const ClassRegistration registration = ReadClassRegistration();
        const std::wstring& perUser = registration.perUser;
        const std::wstring& shown = registration.shown;
        if (!perUser.empty() && !SamePath(perUser, shown))
        {
            result = LoadFromFile(perUser, handler, error);
            if (FAILED(result))
                return result;
            handler.how =
                L"from the per-user registration, loaded by path.\n  HKCU\\Software\\Classes names the server " +
                perUser + L",\n  but HKEY_CLASSES_ROOT, where CoCreateInstance looks, " +
                (shown.empty() ? std::wstring(L"does not show the class") : L"names " + shown) +
                L":\n  this system does not merge the user's classes into it (Wine does not; Windows does, the "
                L"user's first).\n  So lvmenu loads the per-user server as Windows' merged view would: "
                L"LoadLibrary, DllGetClassObject, IClassFactory::CreateInstance";
        }
        else
        {
            result = ::CoCreateInstance(CLSID_LorvaneContextHandler, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellExtInit, handler.init.PutVoid());
            if (FAILED(result))
            {
                error = L"the handler class " + ClassText() +
                        L" is not registered: CoCreateInstance returned " + ResultText(result) +
                        L"\n  Register LVShellExt.dll with regsvr32, or name it with --dll FILE; lvmenu doctor says "
                        L"what is missing.";
                return result;
            }
            handler.how = L"through COM: CoCreateInstance found the registered class " + ClassText();
            if (!shown.empty())
                handler.how += L"\n  HKEY_CLASSES_ROOT names the server " + shown;
        }
    }

    result = handler.init->QueryInterface(IID_IContextMenu, handler.menu.PutVoid());
    if (FAILED(result))
        return Failed(result, error, L"QueryInterface(IContextMenu)");
    handler.moduleFile = ModuleOf(handler.init.Get());
    return S_OK;
}
