#include "ComBoundary.h"
#include "commands/AboutBox.h"
#include "commands/MainApplication.h"
#include "commands/ProductName.h"
#include "handler/ContextHandler.h"

STDMETHODIMP CLorvaneContextHandler::InvokeCommand(CMINVOKECOMMANDINFO* pici)
{
    return GuardedCall([&] { return pici ? DispatchCommand(*pici) : E_INVALIDARG; });
}

// Only the owner window and the verb are read: every launch uses its own fixed
// show command, and the boxes show whatever the caller's flags say.
HRESULT CLorvaneContextHandler::DispatchCommand(const CMINVOKECOMMANDINFO& info)
{
    if (!IS_INTRESOURCE(info.lpVerb))
        return E_INVALIDARG;

    if (!LocateApplication())
    {
        ::MessageBoxW(info.hwnd, L"Could not locate the Lorvane installation directory", kProductName,
                      MB_OK | MB_ICONERROR);
        return S_OK;
    }

    const UINT offset = LOWORD(reinterpret_cast<UINT_PTR>(info.lpVerb));
    if (offset == menuEditorCommandId)
    {
        StartMainApplication(applicationPath, kMenuEditorParameters);
        return S_OK;
    }
    if (offset == aboutCommandId)
    {
        ShowAboutBox(info.hwnd);
        return S_OK;
    }

    // Separators, the fixed entries' separator and offsets past the table have no target.
    const MenuCommand* command = FindCommand(commands, offset);
    if (!command || command->target.Empty())
        return E_INVALIDARG;

    RunScriptRequest(*command);
    return S_OK;
}

// The request counts as handled once it is reached, but the application is started
// only with the whole target, a complete file list and a command line that is not
// cut: a script never runs over a wrong or partial request.
void CLorvaneContextHandler::RunScriptRequest(const MenuCommand& command)
{
    std::wstring target;
    if (!ExpandTarget(command.target.c_str(), target))
        return;

    if (WriteFileList() != FileListResult::Written)
    {
        DiscardFileList();
        return;
    }

    const std::wstring parameters = ScriptRunParameters(target.c_str(), command.arguments.c_str(), fileListPath);
    if (!FitsCommandLine(::lstrlenW(applicationPath), parameters.size()))
    {
        DiscardFileList();
        return;
    }

    StartMainApplication(applicationPath, parameters.c_str());
}

FileListResult CLorvaneContextHandler::WriteFileList()
{
    return ::WriteFileList(selection, fileListPath);
}

void CLorvaneContextHandler::DiscardFileList() noexcept
{
    if (fileListPath[0] == L'\0')
        return;
    ::DeleteFileW(fileListPath);
    fileListPath[0] = L'\0';
}
