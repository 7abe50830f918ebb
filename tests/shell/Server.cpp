/*
 * Makes handlers straight from the DLL's own class factory, so the class need not be registered
 * with COM.
 */
#include "shell/Server.h"

#include <gtest/gtest.h>

#include "Guids.h"

ServerDll& Server()
{
    // Loaded on the first call and shared by later ones; a failed load is reported again on each
    // call.
    static ServerDll server(ServerDllPath());
    if (!server.Loaded())
        ADD_FAILURE() << "LVShellExt.dll did not load, error " << server.LoadError();
    return server;
}

ComPtr<IContextMenu> NewHandler(IDataObject* selection)
{
    ComPtr<IClassFactory> factory;
    HRESULT hr = Server().GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid());
    EXPECT_EQ(S_OK, hr) << "DllGetClassObject";
    // EXPECT_EQ records the failure but carries on, so the null factory must be kept from use
    // here.
    if (FAILED(hr))
        return nullptr;

    ComPtr<IShellExtInit> init;
    hr = factory->CreateInstance(nullptr, IID_IShellExtInit, init.PutVoid());
    EXPECT_EQ(S_OK, hr) << "CreateInstance";
    if (FAILED(hr))
        return nullptr;

    // A null selection skips Initialize and yields an uninitialised handler.
    if (selection)
    {
        hr = init->Initialize(nullptr, selection, nullptr);
        EXPECT_EQ(S_OK, hr) << "Initialize";
    }

    ComPtr<IContextMenu> menu;
    EXPECT_EQ(S_OK, init->QueryInterface(IID_IContextMenu, menu.PutVoid()));
    return menu;
}
