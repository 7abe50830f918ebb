#include "session/MenuSession.h"

#include "menu/SelectionCapture.h"
#include "console/Console.h"
#include "console/ResultText.h"
#include "win/Text.h"

namespace
{
// The shell's data object for the paths, and its lines for the reader.
bool MakeSelection(const std::vector<std::wstring>& paths, MenuSession& session, std::wstring& text)
{
    std::wstring error;
    if (!MakeSelectionObject(paths, session.selection, error))
    {
        WriteError(L"lvmenu: " + error + L"\n");
        return false;
    }
    text += L"Selection: " + session.selection.how + L"\n";
    for (const std::wstring& path : session.selection.paths)
        text += L"  " + path + L"\n";
    return true;
}

// The handler's capture of the same data object, and what it counted.
std::wstring CaptureSelection(const wchar_t* who, MenuSession& session)
{
    ReadSelection(session.selection.data.Get(), session.captured, session.counts);
    return L"  " + std::wstring(who) + Counted(session.counts.fileCount, L"file", L"files") + L" and " +
           Counted(session.counts.directoryCount, L"directory", L"directories") + L" (" +
           Counted(session.counts.itemCount, L"item", L"items") + L")\n";
}
}

bool OpenMenu(const MenuOptions& options, const std::vector<std::wstring>& paths, MenuSession& session)
{
    std::wstring error;
    if (FAILED(ActivateHandler(options.dllPath, session.handler, error)))
    {
        WriteError(L"lvmenu: the handler could not be activated: " + error + L"\n");
        return false;
    }
    std::wstring text = L"Handler: " + session.handler.how + L"\n";
    if (!session.handler.moduleFile.empty())
        text += L"  its code runs from " + session.handler.moduleFile + L"\n";
    WriteOut(text);

    text.clear();
    if (!MakeSelection(paths, session, text))
        return false;
    session.initResult =
        session.handler.init->Initialize(session.selection.folder.Get(), session.selection.data.Get(), nullptr);
    text += L"  IShellExtInit::Initialize returned " + ResultText(session.initResult) + L"\n";
    if (FAILED(session.initResult))
    {
        WriteOut(text);
        WriteError(L"lvmenu: the handler did not take the selection: IShellExtInit::Initialize returned " +
                   ResultText(session.initResult) + L"\n");
        return false;
    }
    WriteOut(text + CaptureSelection(L"The handler takes ", session));

    session.build = BuildMenu(session.handler.menu.Get(), options.firstId, kLastCommandId);
    return true;
}

int PopupNotBuilt(const wchar_t* command, const MenuSession& session)
{
    WriteError(L"lvmenu " + std::wstring(command) + L": QueryContextMenu failed: " +
               ResultText(session.build.click.result) + L"\n");
    return 1;
}

bool OpenSelection(const std::vector<std::wstring>& paths, MenuSession& session)
{
    std::wstring text;
    if (!MakeSelection(paths, session, text))
        return false;
    WriteOut(text + CaptureSelection(L"Counted: ", session));
    return true;
}
