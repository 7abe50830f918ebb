#include "shellhost/ExplorerCommandHost.h"

#include <utility>

#include "shellhost/LocalObject.h"

namespace
{
class WindowSite : public IOleWindow
{
public:
    WindowSite(HWND window, HRESULT answer, bool offersWindow)
        : window_(window), answer_(answer), offersWindow_(offersWindow)
    {
    }

    STDMETHODIMP GetWindow(HWND* window) override
    {
        *window = window_;
        return answer_;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    const QITAB* InterfaceMap() const noexcept
    {
        static const QITAB window[] = {QITABENT(WindowSite, IOleWindow), {}};
        static const QITAB unknownOnly[] = {QITABENTMULTI(WindowSite, IUnknown, IOleWindow), {}};
        return offersWindow_ ? window : unknownOnly;
    }

private:
    HWND window_;
    HRESULT answer_;
    bool offersWindow_;
};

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

ModernRightClick RightClickModern(IExplorerCommand* root, IShellItemArray* items, BOOL okToBeSlow)
{
    ModernRightClick click;
    click.stateResult = root->GetState(items, okToBeSlow, &click.state);
    click.flagsResult = root->GetFlags(&click.flags);
    click.title = AskText([&](LPWSTR* text) { return root->GetTitle(items, text); });
    click.icon = AskText([&](LPWSTR* text) { return root->GetIcon(items, text); });
    if (click.stateResult != S_OK || click.Hidden())
        return click;

    ComPtr<IEnumExplorerCommand> enumerator;
    click.enumerationResult = root->EnumSubCommands(enumerator.Put());
    if (FAILED(click.enumerationResult))
        return click;
    for (ComPtr<IExplorerCommand>& command : EnumeratedCommands(enumerator.Get(), &click.endResult))
    {
        SubCommandView view;
        view.title = AskText([&](LPWSTR* text) { return command->GetTitle(items, text); });
        view.toolTip = AskText([&](LPWSTR* text) { return command->GetToolTip(items, text); });
        view.flagsResult = command->GetFlags(&view.flags);
        view.stateResult = command->GetState(items, okToBeSlow, &view.state);
        view.command = std::move(command);
        click.subCommands.push_back(std::move(view));
    }
    return click;
}

std::vector<ComPtr<IExplorerCommand>> EnumeratedCommands(IEnumExplorerCommand* enumerator, HRESULT* end)
{
    std::vector<ComPtr<IExplorerCommand>> commands;
    for (;;)
    {
        ComPtr<IExplorerCommand> command;
        ULONG fetched = 0;
        const HRESULT result = enumerator->Next(1, command.Put(), &fetched);
        if (result != S_OK || fetched != 1)
        {
            if (end)
                *end = result;
            return commands;
        }
        commands.push_back(std::move(command));
    }
}

std::vector<std::wstring> SubCommandTexts(const ModernRightClick& click)
{
    std::vector<std::wstring> texts;
    for (const SubCommandView& view : click.subCommands)
        texts.push_back(view.IsSeparator() ? L"-" : view.title.text);
    return texts;
}

ComPtr<IUnknown> NewWindowSite(HWND window, HRESULT answer, bool offersWindow)
{
    return NewLocalObject<IUnknown, WindowSite>(window, answer, offersWindow);
}

HRESULT SetCommandSite(IUnknown* command, IUnknown* site)
{
    ComPtr<IObjectWithSite> sited;
    const HRESULT hr = command->QueryInterface(IID_IObjectWithSite, sited.PutVoid());
    return FAILED(hr) ? hr : sited->SetSite(site);
}
