#pragma once

#include <cstddef>
#include <cstdint>

// A small, fast generator whose whole state is one number: the stream of a case
// depends on (seed, index) alone.
class CaseRandom
{
public:
    CaseRandom(uint64_t seed, uint64_t index) : state_(seed * 0x9E3779B97F4A7C15ull ^ (index + 1) * 0xD1B54A32D192ED03ull) {}

    uint64_t Next() noexcept
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, bound); 0 when the bound is 0.
    uint32_t Below(uint32_t bound) noexcept { return bound ? static_cast<uint32_t>(Next() % bound) : 0; }
    bool Chance(uint32_t percent) noexcept { return Below(100) < percent; }
    template <class T, size_t N>
    const T& Pick(const T (&choices)[N]) noexcept
    {
        return choices[Below(N)];
    }

private:
    uint64_t state_;
};
