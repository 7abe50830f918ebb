#include "explorer/ExplorerCommandHost.h"

#include <gtest/gtest.h>

#include "Guids.h"
#include "shell/MessageBoxWatcher.h"
#include "shell/Server.h"

namespace
{
template <class Ask>
CommandText AskText(Ask ask)
{
    CommandText answer;
    LPWSTR text = nullptr;
    answer.result = ask(&text);
    if (text)
    {
        answer.text = text;
        ::CoTaskMemFree(text);
    }
    return answer;
}
}

std::wstring LoadedServerPath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(Server().Handle(), path, MAX_PATH);
    EXPECT_TRUE(length > 0 && length < MAX_PATH) << "error " << ::GetLastError();
    return path;
}

ComPtr<IExplorerCommand> NewExplorerCommand()
{
    ComPtr<IClassFactory> factory;
    ComPtr<IExplorerCommand> command;
    EXPECT_EQ(S_OK, Server().GetClassObject(CLSID_LorvaneExplorerCommand, IID_IClassFactory, factory.PutVoid()))
        << "DllGetClassObject";
    if (factory)
    {
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IExplorerCommand, command.PutVoid())) << "CreateInstance";
    }
    return command;
}

ModernRightClick RightClickModern(IExplorerCommand* root, IShellItemArray* items)
{
    ModernRightClick click;
    click.stateResult = root->GetState(items, TRUE, &click.state);
    EXPECT_EQ(S_OK, root->GetFlags(&click.flags));
    click.title = AskText([&](LPWSTR* text) { return root->GetTitle(items, text); });
    click.icon = AskText([&](LPWSTR* text) { return root->GetIcon(items, text); });
    if (FAILED(click.stateResult) || click.Hidden())
        return click;

    ComPtr<IEnumExplorerCommand> enumerator;
    click.enumerationResult = root->EnumSubCommands(enumerator.Put());
    if (FAILED(click.enumerationResult))
        return click;
    for (ComPtr<IExplorerCommand>& command : EnumeratedCommands(enumerator.Get()))
    {
        SubCommandView view;
        view.title = AskText([&](LPWSTR* text) { return command->GetTitle(items, text); });
        view.toolTip = AskText([&](LPWSTR* text) { return command->GetToolTip(items, text); });
        EXPECT_EQ(S_OK, command->GetFlags(&view.flags));
        EXPECT_EQ(S_OK, command->GetState(items, TRUE, &view.state));
        view.command = std::move(command);
        click.subCommands.push_back(std::move(view));
    }
    return click;
}

ModernRightClick RightClickModern(IShellItemArray* items)
{
    const ComPtr<IExplorerCommand> root = NewExplorerCommand();
    return root ? RightClickModern(root.Get(), items) : ModernRightClick{};
}

std::vector<ComPtr<IExplorerCommand>> EnumeratedCommands(IEnumExplorerCommand* enumerator)
{
    std::vector<ComPtr<IExplorerCommand>> commands;
    for (;;)
    {
        ComPtr<IExplorerCommand> command;
        ULONG fetched = 0;
        const HRESULT hr = enumerator->Next(1, command.Put(), &fetched);
        if (hr != S_OK)
        {
            EXPECT_EQ(S_FALSE, hr) << "Next";
            EXPECT_EQ(0u, fetched);
            return commands;
        }
        EXPECT_EQ(1u, fetched);
        commands.push_back(std::move(command));
    }
}

Invocation InvokeModern(IExplorerCommand* command, IShellItemArray* items)
{
    Invocation invocation;
    MessageBoxWatcher watcher;
    invocation.result = command->Invoke(items, nullptr);
    invocation.boxes = watcher.Stop();
    return invocation;
}

std::vector<std::wstring> Shape(const ModernRightClick& click)
{
    std::vector<std::wstring> shape;
    for (const SubCommandView& view : click.subCommands)
        shape.push_back(view.IsSeparator() ? L"-" : view.title.text);
    return shape;
}
