#pragma once

#include <windows.h>

// The Windows build that Wine's RtlGetVersion reports to programs started from now on:
// Wine reads it from the registry's CurrentVersion key when no Windows version is
// configured. False when a value could not be written.
bool SetWindowsBuild(DWORD build);

// That build while the owner lives; then the one the registry recorded before.
class WindowsBuildOverride
{
public:
    explicit WindowsBuildOverride(DWORD build);
    ~WindowsBuildOverride();
    WindowsBuildOverride(const WindowsBuildOverride&) = delete;
    WindowsBuildOverride& operator=(const WindowsBuildOverride&) = delete;

    // Whether the build was written.
    bool Written() const { return written_; }

private:
    DWORD previous_ = 0;
    bool written_ = false;
};
