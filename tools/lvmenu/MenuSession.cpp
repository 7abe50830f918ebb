#include "MenuSession.h"

#include "Console.h"
#include "ResultText.h"
#include "TextFormat.h"
#include "handler/SelectionCapture.h"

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

    if (!MakeSelectionObject(paths, session.selection, error))
    {
        WriteError(L"lvmenu: " + error + L"\n");
        return false;
    }
    text = L"Selection: " + session.selection.how + L"\n";
    for (const std::wstring& path : session.selection.paths)
        text += L"  " + path + L"\n";
    session.initResult =
        session.handler.init->Initialize(session.selection.folder.Get(), session.selection.data.Get(), nullptr);
    text += L"  IShellExtInit::Initialize returned " + ResultText(session.initResult) + L"\n";
    if (FAILED(session.initResult))
    {
        WriteOut(text);
        return false;
    }
    ReadSelection(session.selection.data.Get(), session.captured, session.counts);
    text += L"  The handler takes " + Counted(session.counts.fileCount, L"file", L"files") + L" and " +
            Counted(session.counts.directoryCount, L"directory", L"directories") + L" (" +
            Counted(session.counts.itemCount, L"item", L"items") + L")\n";
    WriteOut(text);

    session.build = BuildMenu(session.handler.menu.Get(), options.firstId, kLastCommandId);
    return true;
}
