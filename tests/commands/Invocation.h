#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "support/MessageBoxWatcher.h"

// What one InvokeCommand did: its result and the message boxes it opened.
struct Invocation
{
    HRESULT result = E_FAIL;
    std::vector<SeenMessageBox> boxes;
};

// Plays the shell's pick of a command offset, with a watcher that records and
// closes every message box the call opens.
Invocation InvokeOffset(IContextMenu* handler, UINT offset, HWND owner = nullptr, DWORD mask = 0);
// The same with an invocation record the caller filled in.
Invocation InvokeWith(IContextMenu* handler, CMINVOKECOMMANDINFO* info);
// Windows 11's pick of a sub-command: Invoke(items, no bind context).
Invocation InvokeSubCommand(IExplorerCommand* command, IShellItemArray* items);

// A top-level window of the test's thread, to own message boxes.
class OwnerWindow
{
public:
    OwnerWindow();
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    HWND Get() const { return window_; }

private:
    HWND window_;
};

// A text split at CR LF.
std::vector<std::wstring> Lines(const std::wstring& text);
