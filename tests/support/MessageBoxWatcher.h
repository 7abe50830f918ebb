#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/Thread.h"

// One message box as it really opened.
struct SeenMessageBox
{
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
    // MB_ICONERROR, MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONQUESTION, or 0
    // when the box shows none of the system's icons.
    UINT icon = 0;
    bool hasOkButton = false;
    bool hasCancelButton = false;
};

// Watches, on a thread of its own, for message boxes that this process opens,
// records each one and closes it with OK, so that a call blocked in a modal box
// comes back. Start it before the call and stop it after the call returned: a
// box the call opened was seen by then, because the call could not return before
// the box was closed.
class MessageBoxWatcher
{
public:
    // Boxes are recorded and closed as soon as they are seen, or, with `patience`
    // (milliseconds), only once they have stayed open that long.
    explicit MessageBoxWatcher(DWORD patience = 0);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Ends the watch and gives every box seen, in the order they opened.
    std::vector<SeenMessageBox> Stop();
    // The boxes seen since the last call, while the watch goes on.
    std::vector<SeenMessageBox> TakeSeen();

private:
    void Watch();

    const DWORD patience_;
    std::atomic<bool> stop_{false};
    CriticalSection seenLock_;
    std::vector<SeenMessageBox> seen_;
    Thread thread_;
};
