#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Plan.h"
#include "Timing.h"
#include "shellhost/ProcessCounters.h"

// What lvbench prints: tables in Markdown, and the problems that make the figures
// meaningless.

// A step that did not do what it should; the run then ends with a failure.
void Problem(const char* step, HRESULT result);
// Prints every problem recorded; false when there were none.
bool PrintProblems();

std::string Milliseconds(double seconds);
std::string Ratio(double ratio);
// A whole number with its thousands grouped: "10,000".
std::string Grouped(long long value);

void PrintHeader(const Plan& plan);

// One figure: a workload beside its floor (or beside another workload). Goals are
// met or missed by the medians' ratio; the minimums' ratio is shown beside it.
struct Row
{
    std::string figure;
    std::string workload;
    std::string floor;
    PairedTimes times;
    double goal;         // 0: no goal, the figure is shown as `noGoal` says
    const char* noGoal;
};

void PrintRows(const std::vector<Row>& rows);

// The large right-click at one size.
struct SizedResult
{
    Size size;
    PairedTimes times;
};

// The goal of every classic figure over its floor.
inline constexpr double kClassicGoal = 1.10;

void PrintSizes(const std::vector<SizedResult>& results);

// What the soak's cycles left behind in the process.
struct SoakResult
{
    // What one cycle does.
    const char* cycle = "";
    double secondsPerCycle = 0;
    ProcessSnapshot before;
    ProcessSnapshot after;
    HRESULT unload = E_FAIL;  // DllCanUnloadNow after the last cycle
};

void PrintSoak(const Plan& plan, const SoakResult& soak, const ProcessCounters& counters);
