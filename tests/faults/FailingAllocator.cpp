/*
 * Replaces the global operator new and delete so that one chosen allocation can be made to fail.
 * The new operators end in Allocate or AllocateAligned, which ask the shared counter from
 * OperatorNewCounter before taking memory. The throwing forms turn a null into std::bad_alloc, the
 * nothrow forms hand it back. Plain blocks come from malloc and aligned ones from _aligned_malloc,
 * so each delete has to release through the matching function.
 */
#include "FailingAllocator.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

// Must run on the thread whose allocations are to be counted. It clears the last run's count and
// result but leaves open_ as it is.
void AllocationCounter::Arm(unsigned long failAt) noexcept
{
    thread_ = ::GetCurrentThreadId();
    counted_ = 0;
    failAt_ = failAt;
    failed_ = false;
}

bool AllocationCounter::CountAndDecide() noexcept
{
    if (!open_ || ::GetCurrentThreadId() != thread_)
        return false;
    // The match is exact: with failAt_ 3 the first two allocations succeed, the third fails and
    // the fourth succeeds again. The count is 1 at the first test, so 0 matches none.
    if (++counted_ != failAt_)
        return false;
    failed_ = true;
    return true;
}

AllocationCounter& OperatorNewCounter() noexcept
{
    // Built on first use, so a new that runs during the start-up of other globals finds it ready.
    static AllocationCounter counter;
    return counter;
}

namespace
{
void* Allocate(std::size_t size) noexcept
{
    if (OperatorNewCounter().CountAndDecide())
        return nullptr;
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept
{
    if (OperatorNewCounter().CountAndDecide())
        return nullptr;
    return ::_aligned_malloc(size ? size : 1, static_cast<std::size_t>(alignment));
}

void* AllocateOrThrow(std::size_t size)
{
    void* memory = Allocate(size);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment)
{
    void* memory = AllocateAligned(size, alignment);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}
}

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAlignedOrThrow(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAlignedOrThrow(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

// The language calls this form when a constructor throws after new (std::nothrow).
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept
{
    ::_aligned_free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept
{
    ::_aligned_free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    ::_aligned_free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    ::_aligned_free(memory);
}

void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    ::_aligned_free(memory);
}

void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    ::_aligned_free(memory);
}
