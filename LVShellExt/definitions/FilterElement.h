#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "definitions/MenuCommand.h"
#include "definitions/Selection.h"
#include "win/SharedBstr.h"

class MaskVerdicts;

// A filter element is a value of an entry that decides whether the entry applies to
// the selection (mask, scope). Each is a struct of its own, in a header and a source
// file of its own, and EntryFilters lists them; the handler's reading and judging,
// lvmenu's linter and explanation and the benchmark's floor all go through that list.
// A filter declares:
//
//   kElement         the element's name; the entry's first element of that name, in
//                    document order and at any depth, is the one read
//   kAttributes      the names of the attributes read from it, in the order read
//   Read             the record's values from what that element says (WrittenFilter)
//   Passes           its tests, in order: false, with the failed one in the verdict
//   Explain          why an entry failed one of its tests, in words; empty for the
//                    tests of other filters
//   CheckText        lvmenu check's findings about the element's text,
//   CheckAttributes  then about its attributes' values (after the generic check of
//                    their names)
//   ReadOtherwise    the values the handler reads otherwise than written, in words
//
// Read and Passes are inline in the filter's header, and its words are in its source
// file, which only lvmenu and the tests link: the DLL carries none of them.

// The tests an entry must pass, in the order they are made.
enum class EntryTest
{
    None, // every test passed: the entry applies
    Scope,
    MinCount,
    MaxCount,
    Mask,
};

// What a record's scope word means: only "Files" and "Directories" narrow it.
enum class EntryScopeKind
{
    Files,
    Directories,
    All,
};

// The first test an entry failed, with the values that decided it.
struct EntryVerdict
{
    EntryTest failedTest = EntryTest::None;
    EntryScopeKind scope = EntryScopeKind::All;
    // Items of the kind the scope counts (files, directories or all).
    int counted = 0;
    // Scope failure: the selected items of the kind the scope admits none of.
    int excluded = 0;
    // A failure of a test of each item (the mask's): the index in the selection of the
    // first item that failed it.
    size_t mismatchIndex = 0;

    // Records the failed test; always false.
    bool Fail(EntryTest test) noexcept
    {
        failedTest = test;
        return false;
    }
};

// What the filters judge an entry against.
struct JudgedSelection
{
    const SelectionCounts& counts;
    const SelectionList& selection;
    // The mask verdicts of the menu build the entry belongs to; null when it is judged alone.
    MaskVerdicts* masks;
};

// What the entry's element of a filter says as written: whether there is one, its
// text, and each of the filter's attributes, absent or with its value.
template <size_t Attributes>
struct WrittenFilter
{
    bool present = false;
    SharedBstr text;
    std::array<std::optional<SharedBstr>, Attributes> attributes;
};

// One of lvmenu check's findings about a filter element, which it reports at that
// element's line.
struct FilterFinding
{
    bool error;
    std::wstring message;
    std::wstring fix;

    static FilterFinding Error(std::wstring message, std::wstring fix)
    {
        return {true, std::move(message), std::move(fix)};
    }
    static FilterFinding Warning(std::wstring message, std::wstring fix)
    {
        return {false, std::move(message), std::move(fix)};
    }
};

using FilterFindings = std::vector<FilterFinding>;

// An element as a start tag names it in a message: <name>.
inline std::wstring Tag(const std::wstring& name)
{
    return L"<" + name + L">";
}
