#include "shellhost/ServerDll.h"

#include <unknwn.h>

#include "win/ComPtr.h"
#include "win/LastError.h"

std::wstring ProgramDirectory()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path);
    return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

std::wstring BuiltServerPath()
{
    return ProgramDirectory() + L"..\\LVShellExt.dll";
}

// The exports are looked up once, so that callers that time a call pay only for it.
ServerDll::ServerDll(const std::wstring& path)
    : module_(::LoadLibraryW(path.c_str())),
      loadResult_(module_ ? S_OK : LastErrorResult()),
      getClassObject_(reinterpret_cast<GetClassObjectFunction>(Export("DllGetClassObject"))),
      canUnloadNow_(reinterpret_cast<CanUnloadNowFunction>(Export("DllCanUnloadNow")))
{
}

void* ServerDll::Export(const char* name) const noexcept
{
    return module_ ? reinterpret_cast<void*>(::GetProcAddress(module_.Get(), name)) : nullptr;
}

HRESULT ServerDll::GetClassObject(REFCLSID clsid, REFIID iid, void** result) const noexcept
{
    return getClassObject_ ? getClassObject_(clsid, iid, result) : E_UNEXPECTED;
}

HRESULT ServerDll::CanUnloadNow() const noexcept
{
    return canUnloadNow_ ? canUnloadNow_() : E_UNEXPECTED;
}

HRESULT CreateFromServer(const ServerDll& server, REFCLSID clsid, REFIID iid, void** result,
                         const wchar_t** failedCall) noexcept
{
    ComPtr<IClassFactory> factory;
    HRESULT hr = server.GetClassObject(clsid, IID_IClassFactory, factory.PutVoid());
    if (FAILED(hr))
    {
        if (failedCall)
            *failedCall = L"DllGetClassObject";
        return hr;
    }
    hr = factory->CreateInstance(nullptr, iid, result);
    if (FAILED(hr) && failedCall)
        *failedCall = L"IClassFactory::CreateInstance";
    return hr;
}
