#include "shell/Server.h"

#include <gtest/gtest.h>

#include "Guids.h"

std::wstring TestProgramDirectory()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path);
    return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

std::wstring ServerDllPath()
{
    return TestProgramDirectory() + L"..\\LVShellExt.dll";
}

ServerDll::ServerDll() : module_(::LoadLibraryW(ServerDllPath().c_str()))
{
    if (!module_)
        ADD_FAILURE() << "LVShellExt.dll did not load, error " << ::GetLastError();
}

ServerDll::~ServerDll()
{
    if (module_)
        ::FreeLibrary(module_);
}

void* ServerDll::Export(const char* name) const
{
    return module_ ? reinterpret_cast<void*>(::GetProcAddress(module_, name)) : nullptr;
}

HRESULT ServerDll::GetClassObject(REFCLSID clsid, REFIID iid, void** result) const
{
    using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto function = reinterpret_cast<GetClassObjectFunction>(Export("DllGetClassObject"));
    return function ? function(clsid, iid, result) : E_UNEXPECTED;
}

HRESULT ServerDll::CanUnloadNow() const
{
    using CanUnloadNowFunction = HRESULT(STDAPICALLTYPE*)();
    auto function = reinterpret_cast<CanUnloadNowFunction>(Export("DllCanUnloadNow"));
    return function ? function() : E_UNEXPECTED;
}

ServerDll& Server()
{
    static ServerDll server;
    return server;
}

ComPtr<IContextMenu> NewHandler(IDataObject* selection)
{
    ComPtr<IClassFactory> factory;
    HRESULT hr = Server().GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid());
    EXPECT_EQ(S_OK, hr) << "DllGetClassObject";
    if (FAILED(hr))
        return nullptr;

    ComPtr<IShellExtInit> init;
    hr = factory->CreateInstance(nullptr, IID_IShellExtInit, init.PutVoid());
    EXPECT_EQ(S_OK, hr) << "CreateInstance";
    if (FAILED(hr))
        return nullptr;

    if (selection)
    {
        hr = init->Initialize(nullptr, selection, nullptr);
        EXPECT_EQ(S_OK, hr) << "Initialize";
    }

    ComPtr<IContextMenu> menu;
    EXPECT_EQ(S_OK, init->QueryInterface(IID_IContextMenu, menu.PutVoid()));
    return menu;
}
