#include "Timing.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace
{
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
}

double Now() noexcept
{
    static const double ticksPerSecond = [] {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / ticksPerSecond;
}

double MeasureAlone(const TimedRun& step, RunCounts counts)
{
    for (int i = 0; i < counts.warmups; ++i)
        step();
    std::vector<double> times;
    for (int i = 0; i < counts.runs; ++i)
        times.push_back(step());
    return Median(times);
}

PairedMedians MeasureBeside(const TimedRun& workload, const TimedRun& floor, RunCounts counts)
{
    for (int i = 0; i < counts.warmups; ++i)
    {
        workload();
        floor();
    }
    std::vector<double> workloadTimes;
    std::vector<double> floorTimes;
    for (int i = 0; i < counts.runs; ++i)
    {
        // Alternating which goes first keeps a cache warmed by one from favouring the other.
        if (i % 2)
        {
            floorTimes.push_back(floor());
            workloadTimes.push_back(workload());
        }
        else
        {
            workloadTimes.push_back(workload());
            floorTimes.push_back(floor());
        }
    }
    return {Median(workloadTimes), Median(floorTimes)};
}
