#pragma once

#include <functional>
#include <vector>

// Seconds since an arbitrary start, from the performance counter.
double Now() noexcept;

// One run of a timed step: it prepares what it needs untimed and returns the
// seconds of the part that counts.
using TimedRun = std::function<double()>;

// One step's runs after its warm-up: the least (what the step costs when nothing
// else gets in its way) and the median.
struct Spread
{
    double minimum = 0;
    double median = 0;
};

// A workload beside its floor, measured in the same rounds.
struct PairedTimes
{
    Spread workload;
    Spread floor;
    double Ratio() const { return workload.median / floor.median; }
    double MinimumRatio() const { return workload.minimum / floor.minimum; }
};

struct RunCounts
{
    int warmups;
    int runs;
};

Spread MeasureAlone(const TimedRun& step, RunCounts counts);

// Runs the steps in rounds, one run of each per round in a rotating order, so that
// all see the same state of the machine and none always follows the same one; one
// spread per step, in their order.
std::vector<Spread> MeasureInterleaved(const std::vector<TimedRun>& steps, RunCounts counts);

PairedTimes MeasureBeside(const TimedRun& workload, const TimedRun& floor, RunCounts counts);
