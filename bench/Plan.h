#pragma once

#include <windows.h>

#include <vector>

#include "Timing.h"

// How big each measured case is and how often it runs.
struct Size
{
    int entries;
    int files;
};

struct Plan
{
    bool smoke;
    RunCounts counts;
    Size typical;
    std::vector<Size> large;
    int selectionFiles;
    int maskMatches;
    int soakWarmups;
    int soakCycles;
};

inline Plan FullPlan()
{
    return {false, {3, 25}, {20, 10}, {{200, 1000}, {500, 5000}, {1000, 10000}}, 10000, 1000000, 50, 10000};
}

// A few small runs, to show that every step still works.
inline Plan SmokePlan()
{
    return {true, {1, 3}, {20, 10}, {{10, 20}, {20, 40}}, 40, 10000, 2, 20};
}

// The id range the shell grants its handlers in every right-click here.
inline constexpr UINT kFirstId = 100;
inline constexpr UINT kLastId = 0x7FFF;
