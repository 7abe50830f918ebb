#pragma once

#include <windows.h>

// Allocation failure on demand, for walking every allocation point of a path in turn.
// Allocations are counted only on the thread that armed a counter and only inside a
// CountingWindow, so that the test's own bookkeeping between two calls into the code
// under test is never counted and never fails. The n-th counted allocation fails;
// every other one succeeds.
class AllocationCounter
{
public:
    // Starts a run that fails the allocation numbered `failAt` (from 1); 0 fails none.
    void Arm(unsigned long failAt) noexcept;
    // True when this allocation is to fail. Called by the allocator on every thread.
    bool CountAndDecide() noexcept;

    void Open() noexcept { open_ = true; }
    void Close() noexcept { open_ = false; }

    unsigned long Counted() const noexcept { return counted_; }
    // The run reached its failing allocation.
    bool Failed() const noexcept { return failed_; }

private:
    DWORD thread_ = 0;
    volatile bool open_ = false;
    unsigned long counted_ = 0;
    unsigned long failAt_ = 0;
    bool failed_ = false;
};

// The replacement global operator new and new[], in all their forms.
AllocationCounter& OperatorNewCounter() noexcept;

// Counts operator new's allocations for the scope's life.
class CountingWindow
{
public:
    CountingWindow() noexcept { OperatorNewCounter().Open(); }
    ~CountingWindow() { OperatorNewCounter().Close(); }
    CountingWindow(const CountingWindow&) = delete;
    CountingWindow& operator=(const CountingWindow&) = delete;
};
