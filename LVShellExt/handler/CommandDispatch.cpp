#include <windows.h>
#include <shellapi.h>

#include "win/ComBoundary.h"
#include "commands/AboutBox.h"
#include "commands/MainApplication.h"
#include "commands/UserTexts.h"
#include "handler/ContextHandler.h"

STDMETHODIMP CLorvaneContextHandler::InvokeCommand(CMINVOKECOMMANDINFO* pici)
{
    return GuardedCall([&] { return pici ? DispatchCommand(*pici) : E_INVALIDARG; });
}

// Only the owner window, the no-interface flag (the same bit in the extended
// record) and the verb are read: every launch uses its own fixed show command.
HRESULT CLorvaneContextHandler::DispatchCommand(const CMINVOKECOMMANDINFO& info)
{
    if (!IS_INTRESOURCE(info.lpVerb))
        return E_INVALIDARG;

    // A caller that asked for no user interface gets the same results without boxes.
    const HWND owner = info.hwnd;
    const bool mayShowBoxes = (info.fMask & CMIC_MASK_FLAG_NO_UI) == 0;

    if (!LocateApplication())
    {
        if (mayShowBoxes)
            ShowErrorBox(owner, kNoInstallationText);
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
        if (mayShowBoxes)
            ShowAboutBox(owner);
        return S_OK;
    }

    // Separators, the fixed entries' separator and offsets past the table have no target.
    const MenuCommand* command = FindCommand(commands, offset);
    if (!command || command->target.Empty())
        return E_INVALIDARG;

    const std::wstring refusal = RunScriptRequest(*command);
    if (!refusal.empty() && mayShowBoxes)
        ShowErrorBox(owner, refusal);
    return S_OK;
}

// The request counts as handled once it is reached, but the application is started
// only with the whole target, a complete file list and a command line that is not
// cut: a script never runs over a wrong or partial request. A list that was not
// handed over is deleted again, since nothing else would.
std::wstring CLorvaneContextHandler::RunScriptRequest(const MenuCommand& command)
{
    std::wstring target;
    if (!ExpandTarget(command.target.c_str(), target))
        return TargetNotExpandedText(command.target.c_str(), ::GetLastError());

    if (WriteFileList() != FileListResult::Written)
    {
        const DWORD error = ::GetLastError();
        DiscardFileList();
        return FileListNotWrittenText(error);
    }

    std::wstring parameters;
    try
    {
        parameters = ScriptRunParameters(target.c_str(), command.arguments.c_str(), fileListPath);
    }
    catch (...)
    {
        // Running out of memory here must not leave the list behind either.
        DiscardFileList();
        throw;
    }
    if (!FitsCommandLine(::lstrlenW(applicationPath), parameters.size()))
    {
        DiscardFileList();
        return CommandLineTooLongText();
    }

    const DWORD started = StartMainApplication(applicationPath, parameters.c_str());
    if (started != ERROR_SUCCESS)
    {
        DiscardFileList();
        return NotStartedText(applicationPath, started);
    }
    return {};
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
