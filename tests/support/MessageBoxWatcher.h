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
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Ends the watch and gives every box seen, in the order they opened.
    std::vector<SeenMessageBox> Stop();

private:
    void Watch();

    std::atomic<bool> stop_{false};
    CriticalSection seenLock_;
    std::vector<SeenMessageBox> seen_;
    Thread thread_;
};

// Closes, on a thread of its own, every message box of this process that stays open
// far longer than a watcher lets one, and keeps what each said: a case that opens a
// box it does not watch for then fails instead of waiting for a click nobody gives.
class StrayBoxGuard
{
public:
    StrayBoxGuard();
    ~StrayBoxGuard();
    StrayBoxGuard(const StrayBoxGuard&) = delete;
    StrayBoxGuard& operator=(const StrayBoxGuard&) = delete;

    // The boxes closed since the last call.
    std::vector<SeenMessageBox> TakeClosed();

private:
    void Guard();

    std::atomic<bool> stop_{false};
    CriticalSection closedLock_;
    std::vector<SeenMessageBox> closed_;
    Thread thread_;
};
