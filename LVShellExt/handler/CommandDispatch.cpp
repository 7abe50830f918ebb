#include <windows.h>
#include <shellapi.h>

#include "win/ComBoundary.h"
#include "commands/AboutBox.h"
#include "commands/MainApplication.h"
#include "commands/ScriptRequest.h"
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
        const std::wstring refusal = StartMenuEditor(applicationPath);
        if (!refusal.empty() && mayShowBoxes)
            ShowErrorBox(owner, refusal);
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

    // The request counts as handled once it is reached, whether or not it was handed over.
    const std::wstring refusal = RunScriptRequest(*command, selection, applicationPath, fileListPath);
    if (!refusal.empty() && mayShowBoxes)
        ShowErrorBox(owner, refusal);
    return S_OK;
}
