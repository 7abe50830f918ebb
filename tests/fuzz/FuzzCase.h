#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <string>
#include <vector>

// One generated case: everything a run needs, so that it can be saved as a fixture
// and replayed without the generator. Plain data; the generator and the fixture
// format know no Win32.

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

// What one selected path is.
enum class ItemKind
{
    File,
    Folder,
    Missing,   // named in the drop list, but nothing is there
    DriveRoot, // the system drive's root folder
};

struct CaseItem
{
    ItemKind kind = ItemKind::File;
    std::wstring name; // below the case's item folder; empty for the drive root
};

// Where the definition file is written; the other places hold none.
enum class CasePlace
{
    Roaming,
    Local,
    Installed,
};

struct CaseQuery
{
    UINT indexMenu = 1;
    UINT idCmdFirst = 100;
    UINT idCmdLast = 0x7FFF;
    UINT flags = CMF_NORMAL;
};

struct FuzzCase
{
    uint64_t seed = 0;
    uint64_t index = 0;
    CasePlace place = CasePlace::Roaming;
    std::string definition; // the file's bytes, in whatever encoding and state
    std::vector<CaseItem> items;
    CaseQuery query;
    // The command offset to pick, or none: a pick starts a process, so few cases pick.
    bool picks = false;
    UINT pickOffset = 0;
    // Help-line buffer sizes to try for every offset, beside the full one.
    std::vector<UINT> helpCapacities;
};

// Every how many cases one picks an offset.
inline constexpr uint64_t kPickEvery = 50;

// The case (seed, index) as the grammar and the selection pool make it.
FuzzCase GenerateCase(uint64_t seed, uint64_t index);

// A case as fixture bytes and back; false when the bytes are no fixture.
std::string FixtureBytes(const FuzzCase& fuzzCase);
bool ParseFixture(const std::string& bytes, FuzzCase& fuzzCase);
