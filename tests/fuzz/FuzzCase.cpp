/*
 * Makes the fuzzer's cases and turns them into fixture bytes and back. GenerateCase draws a whole
 * case from one random stream: place, definition, items, query, help sizes, pick offset.
 * FixtureBytes writes those fields as keyed lines with the raw definition last, and ParseFixture
 * reads them back, so the keys, the word tables and the definition's closing position must stay in
 * step between the two. Adding, dropping or moving a draw changes what the same seed and index
 * produce afterwards, while saved fixtures keep their content.
 */
#include "FuzzCase.h"

#include <sstream>

#include "DefinitionGrammar.h"
#include "win/Text.h"

namespace
{
// Names a user's disk really holds: spaces, several dots or none, letter cases,
// characters the command line and XML treat specially, text beyond ASCII, and a
// name long enough to bring its path near MAX_PATH.
const wchar_t* const kFileNames[] = {
    L"plain.txt",
    L"UPPER.TXT",
    L"photo.JPG",
    L"photo.jpg",
    L"no extension",
    L"two.dots.tar.gz",
    L".hidden",
    L"semi;colon, comma.txt",
    L"amp & percent %PATH%.txt",
    L"quote's [x] {y} (z) ^!.txt",
    L"\u00fcml\u00e4ut \u00df.txt",
    L"\u65e5\u672c\u8a9e.txt",
    L"emoji \U0001F600.jpg",
    L"\u05e9\u05dc\u05d5\u05dd.txt",
    L"dir with spaces\\inside.txt",
    L"deep\\deeper\\deepest\\leaf.t",
};
// "dir with spaces" and "deep\\deeper" are also parents of names in kFileNames, so one selection
// can hold a folder together with a file inside it.
const wchar_t* const kFolderNames[] = {
    L"folder",
    L"dir with spaces",
    L"Folder.With.Dots",
    L"\u00fcn\u00ef dir",
    L"deep\\deeper",
};

std::wstring LongName(CaseRandom& random)
{
    // 154 to 213 characters with the extension, so the name alone stays below MAX_PATH and the
    // folder in front of it decides how near the path comes.
    return std::wstring(150 + random.Below(60), L'l') + L".txt";
}

CaseItem RandomItem(CaseRandom& random)
{
    // Of twenty draws one each goes to the missing item, the drive root and the long name, three
    // to folders, and the other fourteen to ordinary files.
    switch (random.Below(20))
    {
    case 0:
        return {ItemKind::Missing, L"missing.txt"};
    case 1:
        return {ItemKind::DriveRoot, L""};
    case 2:
        return {ItemKind::File, LongName(random)};
    case 3:
    case 4:
    case 5:
        return {ItemKind::Folder, random.Pick(kFolderNames)};
    default:
        return {ItemKind::File, random.Pick(kFileNames)};
    }
}

// The shell's range of ids: mostly roomy, often tight, sometimes empty or reversed,
// sometimes at the top of the 16 or 32 bits.
CaseQuery RandomQuery(CaseRandom& random)
{
    CaseQuery query;
    constexpr UINT kFirsts[] = {0, 1, 100, 0x7FF0, 0xFFF0, 0xFFFFFFF0u};
    query.idCmdFirst = random.Chance(70) ? random.Pick(kFirsts) : random.Below(0x10000);
    constexpr UINT kTight[] = {0, 1, 2, 3, 4, 5, 6, 7, 10};
    UINT span;
    switch (random.Below(4))
    {
    case 0:
        span = random.Pick(kTight);
        break;
    case 1:
        span = random.Below(400);
        break;
    default:
        span = 0x7FFF;
        break;
    }
    // Both ends belong to the range: first 100 with span 5 ends at 104. Span 0 puts the end before
    // the start, at 99, 98 or 97.
    query.idCmdLast = span == 0 ? query.idCmdFirst - 1 - random.Below(3) : query.idCmdFirst + span - 1;
    // The sum can wrap past 32 bits: 0xFFFFFFF0 with span 0x7FFF comes out as 0x7FEE. The end then
    // becomes the highest id, which leaves 16 ids. Span 0 is exempt, since its reversed range is
    // wanted.
    if (query.idCmdLast < query.idCmdFirst && span != 0)
        query.idCmdLast = 0xFFFFFFFFu;
    constexpr UINT kIndexes[] = {0, 1, 2, 3, 0xFFFFFFFFu};
    query.indexMenu = random.Pick(kIndexes);
    constexpr UINT kFlags[] = {CMF_NORMAL, CMF_NORMAL, CMF_NORMAL, CMF_EXPLORE, CMF_EXTENDEDVERBS, CMF_DEFAULTONLY};
    query.flags = random.Pick(kFlags);
    return query;
}
}

FuzzCase GenerateCase(uint64_t seed, uint64_t index)
{
    // Seeded by both numbers, so a case can be made alone, without generating those before it.
    CaseRandom random(seed, index);
    FuzzCase fuzzCase;
    fuzzCase.seed = seed;
    fuzzCase.index = index;
    constexpr CasePlace kPlaces[] = {CasePlace::Roaming, CasePlace::Roaming, CasePlace::Roaming, CasePlace::Local,
                                     CasePlace::Installed};
    fuzzCase.place = random.Pick(kPlaces);
    fuzzCase.definition = EncodeDefinition(GenerateDefinitionText(random), random);

    // At least one item in every case: mostly 1 to 5, now and then 20 to 59.
    const uint32_t items = random.Chance(5) ? 20 + random.Below(40) : 1 + random.Below(5);
    for (uint32_t i = 0; i < items; ++i)
    {
        // The same item twice now and then.
        if (i > 0 && random.Chance(5))
            fuzzCase.items.push_back(fuzzCase.items.back());
        else
            fuzzCase.items.push_back(RandomItem(random));
    }

    fuzzCase.query = RandomQuery(random);
    constexpr UINT kCapacities[] = {0, 1, 2, 3, 7, 16, 37, 38, 39, 260};
    for (int i = 0; i < 3; ++i)
        fuzzCase.helpCapacities.push_back(random.Chance(70) ? random.Pick(kCapacities) : random.Below(2000));
    // Decided by the index and not by a draw, so the number of picks in a run is predictable:
    // indexes 49, 99, 149 and so on, six in a round of 300.
    fuzzCase.picks = index % kPickEvery == kPickEvery - 1;
    fuzzCase.pickOffset = random.Below(1000);
    return fuzzCase;
}

// Fixture format: lines of words, item names in UTF-8, then "definition N" and the
// file's N bytes as they are.
namespace
{
// Indexed by the value of ItemKind, in both directions; kPlaceWords likewise by CasePlace. A
// reordered enum needs the same order here, or old fixtures change their meaning.
constexpr const char* kKindWords[] = {"file", "folder", "missing", "root"};
constexpr const char* kPlaceWords[] = {"roaming", "local", "installed"};

// The next word of the line, as its index among `words`; false when it is none of them.
template <class Enum, size_t N>
bool ReadWord(std::istream& line, const char* const (&words)[N], Enum& value, std::string& word)
{
    // The word goes back to the caller too, because the item line needs its length to find where
    // the name starts.
    line >> word;
    for (size_t i = 0; i < N; ++i)
        if (word == words[i])
        {
            value = static_cast<Enum>(i);
            return true;
        }
    return false;
}
}

std::string FixtureBytes(const FuzzCase& fuzzCase)
{
    std::ostringstream out;
    out << "seed " << fuzzCase.seed << " index " << fuzzCase.index << "\n";
    out << "place " << kPlaceWords[static_cast<int>(fuzzCase.place)] << "\n";
    out << "query " << fuzzCase.query.indexMenu << " " << fuzzCase.query.idCmdFirst << " " << fuzzCase.query.idCmdLast
        << " " << fuzzCase.query.flags << "\n";
    out << "help";
    for (const UINT capacity : fuzzCase.helpCapacities)
        out << " " << capacity;
    out << "\n";
    // The line's presence is the flag itself; without it the offset is not kept and reads back as
    // 0.
    if (fuzzCase.picks)
        out << "pick " << fuzzCase.pickOffset << "\n";
    for (const CaseItem& item : fuzzCase.items)
        out << "item " << kKindWords[static_cast<int>(item.kind)] << " " << ToUtf8(item.name) << "\n";
    // Last, with its size in front, because the bytes may hold line breaks or zeros that no line
    // format could delimit.
    out << "definition " << fuzzCase.definition.size() << "\n" << fuzzCase.definition;
    return out.str();
}

bool ParseFixture(const std::string& bytes, FuzzCase& fuzzCase)
{
    // Filled apart from the caller's case, which stays untouched on failure; fields whose line is
    // absent keep their defaults and take nothing from a case parsed earlier.
    FuzzCase parsed;
    size_t at = 0;
    while (at < bytes.size())
    {
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            return false;
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "seed")
        {
            std::string indexWord;
            words >> parsed.seed >> indexWord >> parsed.index;
        }
        else if (key == "place")
        {
            std::string word;
            if (!ReadWord(words, kPlaceWords, parsed.place, word))
                return false;
        }
        else if (key == "query")
            words >> parsed.query.indexMenu >> parsed.query.idCmdFirst >> parsed.query.idCmdLast >> parsed.query.flags;
        else if (key == "help")
        {
            UINT capacity = 0;
            while (words >> capacity)
                parsed.helpCapacities.push_back(capacity);
        }
        else if (key == "pick")
        {
            parsed.picks = true;
            words >> parsed.pickOffset;
        }
        else if (key == "item")
        {
            CaseItem item;
            std::string word;
            if (!ReadWord(words, kKindWords, item.kind, word))
                return false;
            // The name is the rest of the line after "item KIND ", blanks and all.
            const size_t nameStart = key.size() + 1 + word.size() + 1;
            // "item file plain.txt" has its name at 4 + 1 + 4 + 1 = 10. A drive root's line ends
            // there, and the length test also keeps substr from throwing on a line shorter than
            // that.
            item.name = FromUtf8(line.size() > nameStart ? line.substr(nameStart) : "");
            parsed.items.push_back(std::move(item));
        }
        else if (key == "definition")
        {
            size_t size = 0;
            words >> size;
            // The rest must match the size exactly, so a fixture cut short or with bytes appended
            // is refused.
            if (bytes.size() - at != size)
                return false;
            parsed.definition = bytes.substr(at);
            fuzzCase = std::move(parsed);
            return true;
        }
        else
            return false;
    }
    // Reached when the lines end without a definition, as with empty input.
    return false;
}
