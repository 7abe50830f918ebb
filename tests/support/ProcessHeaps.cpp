#include "support/ProcessHeaps.h"

#include <windows.h>

#include <vector>

namespace
{
std::vector<HANDLE> Heaps()
{
    std::vector<HANDLE> heaps(16);
    for (;;)
    {
        const DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        if (count <= heaps.size())
        {
            heaps.resize(count);
            return heaps;
        }
        heaps.resize(count);
    }
}

long long BusyBlocks(HANDLE heap)
{
    if (!::HeapLock(heap))
        return -1;
    long long busy = 0;
    PROCESS_HEAP_ENTRY entry = {};
    while (::HeapWalk(heap, &entry))
    {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            ++busy;
    }
    const bool walked = ::GetLastError() == ERROR_NO_MORE_ITEMS;
    ::HeapUnlock(heap);
    return walked ? busy : -1;
}
}

long long BusyHeapBlocks()
{
    long long total = 0;
    for (HANDLE heap : Heaps())
    {
        const long long busy = BusyBlocks(heap);
        if (busy < 0)
            return -1;
        total += busy;
    }
    return total;
}

bool HeapsValid()
{
    for (HANDLE heap : Heaps())
    {
        if (!::HeapValidate(heap, 0, nullptr))
            return false;
    }
    return true;
}
