/*
 * Finds, for GDI objects, handles and private memory, a way of counting that reacts to a new
 * object in this environment, and reads the chosen sources on demand. The constructor tries each
 * candidate by reading it before and during the life of a test object, the direct system call
 * first and the slower count second. A counter that no candidate can follow gets only a
 * description saying so, and Take passes over it.
 */
#include "ProcessCounters.h"

#include <windows.h>
#include <psapi.h>

#include "shellhost/HandleCount.h"

namespace
{
long long GuiGdiObjects()
{
    return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
}

// Wine accepts a GDI handle by its table index alone, so every live object of the
// process answers one of the 16-bit values.
long long ProbedGdiObjects()
{
    long long count = 0;
    // The loop variable is wider than 16 bits, so it can pass 0xFFFF and end the loop. Each
    // reading makes 65,535 calls.
    for (UINT_PTR value = 1; value <= 0xFFFF; ++value)
        count += ::GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0 ? 1 : 0;
    return count;
}

long long HandleCountOfProcess()
{
    DWORD count = 0;
    return ::GetProcessHandleCount(::GetCurrentProcess(), &count) ? count : -1;
}

long long PrivateUsage()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    // The size tells the call that the longer structure was passed; PrivateUsage lies in the part
    // the plain one lacks, hence the cast below.
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof(counters)))
        return -1;
    return static_cast<long long>(counters.PrivateUsage);
}

// Committed private pages of the address space, region by region.
long long CommittedPrivatePages()
{
    long long total = 0;
    MEMORY_BASIC_INFORMATION region = {};
    const char* address = nullptr;
    // VirtualQuery returns 0 for an address above the user range, which ends the walk.
    while (::VirtualQuery(address, &region, sizeof(region)) == sizeof(region))
    {
        // Reserved or free regions, mapped files and loaded images do not count.
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += static_cast<long long>(region.RegionSize);
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        // Stops the walk if the address fails to advance, for instance by wrapping around at the
        // top; otherwise it would never end.
        if (next <= address)
            break;
        address = next;
    }
    return total;
}

// Whether the source sees a test object: its count must rise by `expected` at least
// (exactly, when `exact`) while the object lives.
template <class Create, class Destroy>
bool SeesTestObject(long long (*read)(), long long expected, bool exact, Create create, Destroy destroy)
{
    const long long before = read();
    auto object = create();
    const long long during = read();
    // Destroyed before the readings are judged, so the test object is gone on every path out.
    destroy(object);
    if (before < 0 || during < 0)
        return false;
    const long long rise = during - before;
    // One new brush must raise the count by exactly 1. For memory, a rise of 1,052,672 bytes
    // passes against the expected 1,048,576, since other allocations may commit a page in between.
    return exact ? rise == expected : rise >= expected;
}
}

ProcessCounters::ProcessCounters()
{
    const auto newBrush = [] { return ::CreateSolidBrush(RGB(1, 2, 3)); };
    const auto deleteBrush = [](HBRUSH brush) { ::DeleteObject(brush); };
    const auto newEvent = [] { return ::CreateEventW(nullptr, TRUE, FALSE, nullptr); };
    const auto closeEvent = [](HANDLE event) { ::CloseHandle(event); };
    constexpr SIZE_T kTestCommit = 1024 * 1024;
    const auto commit = [] { return ::VirtualAlloc(nullptr, kTestCommit, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE); };
    // MEM_RELEASE requires a size of 0 and gives back the whole reservation along with its pages.
    const auto decommit = [](void* memory) { ::VirtualFree(memory, 0, MEM_RELEASE); };

    auto& gdi = sources_[static_cast<int>(Counter::GdiObjects)];
    if (SeesTestObject(GuiGdiObjects, 1, true, newBrush, deleteBrush))
        gdi = {GuiGdiObjects, "GetGuiResources(GR_GDIOBJECTS)"};
    else if (SeesTestObject(ProbedGdiObjects, 1, true, newBrush, deleteBrush))
        gdi = {ProbedGdiObjects,
               "GetGuiResources does not see a new brush here; live objects found by GetObjectType on every 16-bit handle "
               "value"};
    else
        gdi.description = "not measured: neither GetGuiResources nor a handle probe sees a new brush";

    auto& handles = sources_[static_cast<int>(Counter::Handles)];
    // The event exists only between the two readings, so anything else opening or closing a handle
    // in that moment would make a working source fail the exact test.
    if (SeesTestObject(HandleCountOfProcess, 1, true, newEvent, closeEvent))
        handles = {HandleCountOfProcess, "GetProcessHandleCount"};
    else if (SeesTestObject(ListedHandles, 1, true, newEvent, closeEvent))
        handles = {ListedHandles,
                   "GetProcessHandleCount does not see a new event here; counted in NtQuerySystemInformation's "
                   "handle list"};
    else
        handles.description = "not measured: no source sees a new event handle";

    auto& memory = sources_[static_cast<int>(Counter::PrivateBytes)];
    if (SeesTestObject(PrivateUsage, kTestCommit, false, commit, decommit))
        memory = {PrivateUsage, "GetProcessMemoryInfo, PrivateUsage"};
    else if (SeesTestObject(CommittedPrivatePages, kTestCommit, false, commit, decommit))
        memory = {CommittedPrivatePages,
                  "GetProcessMemoryInfo's PrivateUsage does not see 1 MiB committed here; committed private "
                  "pages summed with VirtualQuery"};
    else
        memory.description = "not measured: no source sees 1 MiB committed";
}

ProcessSnapshot ProcessCounters::Take() const
{
    ProcessSnapshot snapshot;
    for (int i = 0; i < kCounterCount; ++i)
    {
        // Without a source the reading stays as the snapshot was created, and the table shows the
        // counter as not measured.
        if (!sources_[i].read)
            continue;
        const long long value = sources_[i].read();
        // A negative value stands for a failed read and marks the reading as not measured.
        snapshot.readings[i] = {value >= 0, value};
    }
    return snapshot;
}
