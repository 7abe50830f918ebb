#pragma once

#include <functional>

// Seconds since an arbitrary start, from the performance counter.
double Now() noexcept;

// One run of a timed step: it prepares what it needs untimed and returns the
// seconds of the part that counts.
using TimedRun = std::function<double()>;

struct PairedMedians
{
    double workload;
    double floor;
    double Ratio() const { return workload / floor; }
};

struct RunCounts
{
    int warmups;
    int runs;
};

// The median of one step's runs after its warm-up runs, for a figure without a floor.
double MeasureAlone(const TimedRun& step, RunCounts counts);

// Runs the workload and its floor alternately, so that both see the same state of
// the machine, and returns the median of each after the warm-up runs.
PairedMedians MeasureBeside(const TimedRun& workload, const TimedRun& floor, RunCounts counts);
