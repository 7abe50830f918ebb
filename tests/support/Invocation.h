#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "Version.h"
#include "support/MessageBoxWatcher.h"

// The About box's first line for the version of Version.h, which the DLL's VERSIONINFO
// carries.
#define LV_ABOUT_TITLE \
    L"Lorvane Dynamic Shell Menu v" LV_VERSION_STRING(LV_VERSION_MAJOR) "." LV_VERSION_STRING(LV_VERSION_MINOR)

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

// A text split at CR LF, an empty last part kept.
std::vector<std::wstring> CrLfLines(const std::wstring& text);
