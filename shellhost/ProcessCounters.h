#pragma once

#include <string>

// What the process holds, read through whichever source this host really reports.
// Each counter's source is chosen once by watching it see a test object come and go;
// a counter no source reports is left unmeasured rather than shown as a number.
enum class Counter
{
    GdiObjects,
    Handles,
    PrivateBytes,
};

inline constexpr int kCounterCount = 3;

struct CounterReading
{
    bool measured = false;
    long long value = 0;
};

struct ProcessSnapshot
{
    CounterReading readings[kCounterCount];

    const CounterReading& operator[](Counter counter) const { return readings[static_cast<int>(counter)]; }
};

class ProcessCounters
{
public:
    ProcessCounters();

    ProcessSnapshot Take() const;
    // How the counter is read, or why it is not.
    const std::string& Source(Counter counter) const { return sources_[static_cast<int>(counter)].description; }

private:
    struct ChosenSource
    {
        long long (*read)() = nullptr;
        std::string description;
    };
    ChosenSource sources_[kCounterCount];
};
