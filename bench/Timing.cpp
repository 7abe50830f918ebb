#include "Timing.h"

#include <windows.h>

#include <algorithm>

namespace
{
Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return {values.front(), values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2};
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

Spread MeasureAlone(const TimedRun& step, RunCounts counts)
{
    return MeasureInterleaved({step}, counts).front();
}

std::vector<Spread> MeasureInterleaved(const std::vector<TimedRun>& steps, RunCounts counts)
{
    for (int i = 0; i < counts.warmups; ++i)
    {
        for (const TimedRun& step : steps)
            step();
    }
    std::vector<std::vector<double>> times(steps.size());
    for (int round = 0; round < counts.runs; ++round)
    {
        for (size_t k = 0; k < steps.size(); ++k)
        {
            const size_t step = (k + static_cast<size_t>(round)) % steps.size();
            times[step].push_back(steps[step]());
        }
    }
    std::vector<Spread> spreads;
    for (std::vector<double>& values : times)
        spreads.push_back(SpreadOf(std::move(values)));
    return spreads;
}

PairedTimes MeasureBeside(const TimedRun& workload, const TimedRun& floor, RunCounts counts)
{
    const std::vector<Spread> spreads = MeasureInterleaved({workload, floor}, counts);
    return {spreads[0], spreads[1]};
}
