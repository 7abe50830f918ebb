#include "support/Server.h"

#include <gtest/gtest.h>

#include "Guids.h"

ServerDll& Server()
{
    static ServerDll server(BuiltServerPath());
    if (!server.Loaded())
        ADD_FAILURE() << "LVShellExt.dll did not load, result 0x" << std::hex
                      << static_cast<unsigned long>(server.LoadResult());
    return server;
}

ComPtr<IContextMenu> NewHandler(IDataObject* selection)
{
    ComPtr<IShellExtInit> init;
    const wchar_t* failedCall = L"";
    HRESULT hr = CreateFromServer(Server(), CLSID_LorvaneContextHandler, IID_IShellExtInit, init.PutVoid(),
                                  &failedCall);
    EXPECT_EQ(S_OK, hr) << failedCall;
    if (FAILED(hr))
        return nullptr;

    if (selection)
    {
        hr = init->Initialize(nullptr, selection, nullptr);
        EXPECT_EQ(S_OK, hr) << "Initialize";
    }

    ComPtr<IContextMenu> menu = init.Query<IContextMenu>();
    EXPECT_TRUE(menu) << "QueryInterface(IContextMenu)";
    return menu;
}

ComPtr<IExplorerCommand> NewExplorerCommand()
{
    ComPtr<IExplorerCommand> command;
    const wchar_t* failedCall = L"";
    EXPECT_EQ(S_OK, CreateFromServer(Server(), CLSID_LorvaneExplorerCommand, IID_IExplorerCommand, command.PutVoid(),
                                     &failedCall))
        << failedCall;
    return command;
}
