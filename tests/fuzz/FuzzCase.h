#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CaseRandom.h"

// One generated case: everything a run needs, so that it can be saved as a fixture
// and replayed without the generator. Plain data; the generator and the fixture
// format know no Win32.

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
