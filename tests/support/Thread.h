#pragma once

#include <windows.h>

#include <functional>

#include "win/Win32Handles.h"

// A thread of its own for one function, joined at the latest when its owner goes.
// The win32-thread compilers of GCC 12 have no std::thread or std::mutex.
class Thread
{
public:
    explicit Thread(std::function<void()> body);
    ~Thread() { Join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Waits until the function returned; later calls return at once.
    void Join();

private:
    static DWORD WINAPI Run(void* parameter);

    std::function<void()> body_;
    KernelHandle handle_;
};

// A critical section, entered for the lifetime of a CriticalSectionLock.
class CriticalSection
{
public:
    CriticalSection() noexcept { ::InitializeCriticalSection(&section_); }
    ~CriticalSection() { ::DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

private:
    friend class CriticalSectionLock;
    CRITICAL_SECTION section_;
};

class CriticalSectionLock
{
public:
    explicit CriticalSectionLock(CriticalSection& section) noexcept : section_(section)
    {
        ::EnterCriticalSection(&section_.section_);
    }
    ~CriticalSectionLock() { ::LeaveCriticalSection(&section_.section_); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& section_;
};
