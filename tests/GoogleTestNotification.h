#pragma once

// GoogleTest builds its Notification on std::mutex and std::condition_variable, which
// the win32-thread compilers of GCC 12 do not have. This one waits on a Win32 event;
// it is forced into every file that sees GoogleTest's headers, GoogleTest's own too.
#include <windows.h>

namespace testing::internal
{
class Notification
{
public:
    Notification() : event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { ::CloseHandle(event_); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { ::SetEvent(event_); }
    void WaitForNotification() { ::WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};
}
