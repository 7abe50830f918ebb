#include "ServerModule.h"

#include "Guids.h"

namespace
{
template <class Function>
Function ExportOf(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}
}

ServerModule::ServerModule(const std::wstring& path)
    : module_(::LoadLibraryW(path.c_str())),
      getClassObject_(ExportOf<GetClassObjectFunction>(module_, "DllGetClassObject")),
      canUnloadNow_(ExportOf<CanUnloadNowFunction>(module_, "DllCanUnloadNow"))
{
}

ServerModule::~ServerModule()
{
    if (module_)
        ::FreeLibrary(module_);
}

HRESULT ServerModule::NewHandler(ComPtr<IShellExtInit>& handler) const
{
    if (!getClassObject_)
        return E_UNEXPECTED;
    ComPtr<IClassFactory> factory;
    const HRESULT result = getClassObject_(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid());
    if (FAILED(result))
        return result;
    return factory->CreateInstance(nullptr, IID_IShellExtInit, handler.PutVoid());
}

HRESULT ServerModule::CanUnloadNow() const
{
    return canUnloadNow_ ? canUnloadNow_() : E_UNEXPECTED;
}

std::wstring BuiltServerPath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"..\\LVShellExt.dll";
}
