#include "DefinitionGrammar.h"

#include <array>
#include <string>
#include <vector>

#include "definitions/DefinitionVocabulary.h"
#include "definitions/EntryFilters.h"
#include "win/Text.h"

namespace
{
std::string Word(const wchar_t* word)
{
    return ToUtf8(word);
}

// Texts beyond ASCII, and the characters XML treats specially, written as references.
constexpr const char* kOddTexts[] = {
    "Bilder verkleinern \xC3\xBC\xC3\xB6\xC3\xA4\xC3\x9F",       // umlauts
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7",            // Japanese
    "\xF0\x9F\x98\x80 emoji",                                     // beyond the BMP
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE2\x80\x8F rtl",           // Hebrew with a mark
    "e\xCC\x81\xCC\x81 combining",                                // combining accents
    "&amp;Copy &lt;here&gt; &#x263A; &#169;",                     // references
    "<![CDATA[raw <text> & more]]>",                              // CDATA
    "  spaced   out  ",
    "tab\tand\nnew line",
    "%TEMP%\\script.lvs",
    "%NO_SUCH_VARIABLE%\\x",
    "C:\\Scripts\\resize images.lvs",
    "\"quoted\" /switch \"more\"",
    "",
};

constexpr const char* kMaskPieces[] = {"*", "?", "*.*", ".", "jpg", "JPG", "txt", "photo", "\xC3\xBC", "t?t",
                                       "**", ";", " ", "gz", "tar.", "no extension", "[x]"};

// A word as written, or one of its near misses.
std::string NearMiss(const wchar_t* exact, CaseRandom& random, uint32_t missPercent)
{
    std::string word = Word(exact);
    if (!random.Chance(missPercent))
        return word;
    switch (random.Below(7))
    {
    case 0: // the first letter's case turned
        word[0] = static_cast<char>(word[0] ^ 0x20);
        return word;
    case 1:
        for (char& c : word)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        return word;
    case 2: // a declared prefix
        return "lv:" + word;
    case 3:
        return word.substr(0, word.size() - 1);
    case 4:
        return word + "s";
    case 5: // an undeclared prefix: the document is not well-formed
        return "x:" + word;
    default:
        return word + "_";
    }
}

std::string Text(CaseRandom& random)
{
    switch (random.Below(6))
    {
    case 0:
        return random.Pick(kOddTexts);
    case 1: // long enough to be cut by a small help buffer, now and then beyond any
        return std::string(random.Chance(5) ? 40000 + random.Below(2000) : 1 + random.Below(1200), 'a' + random.Below(26));
    default:
        return "Entry " + std::to_string(random.Below(1000)) + (random.Chance(30) ? random.Pick(kOddTexts) : "");
    }
}

// A mask the document's entries share, as a file of many entries for a few kinds of
// file has: when it holds some, most masks come from them.
using SharedMasks = std::vector<std::string>;

std::string Mask(CaseRandom& random, const SharedMasks& shared)
{
    if (!shared.empty() && random.Chance(85))
        return shared[random.Below(static_cast<uint32_t>(shared.size()))];
    if (random.Chance(30))
        return Word(kAnyFileMask);
    std::string mask;
    const uint32_t pieces = 1 + random.Below(4);
    for (uint32_t i = 0; i < pieces; ++i)
        mask += random.Pick(kMaskPieces);
    return mask;
}

std::string Count(CaseRandom& random)
{
    constexpr const char* kOdd[] = {"", "-1", "0", "2x", " 3", "+4", "abc", "99999999999", "0x10", "1.5", "\xD9\xA3"};
    return random.Chance(60) ? std::to_string(random.Below(6)) : random.Pick(kOdd);
}

std::string Element(const std::string& name, const std::string& content, const std::string& attributes = {})
{
    return "<" + name + attributes + ">" + content + "</" + name + ">";
}

std::string Scope(CaseRandom& random)
{
    std::string text;
    if (random.Chance(70))
        text = NearMiss(random.Pick(kScopeWords), random, 25);
    else
        text = random.Chance(50) ? " " + Word(kFilesScope) + " " : Text(random);
    std::string attributes;
    for (const wchar_t* bound : {kMinAttribute, kMaxAttribute})
        if (random.Chance(40))
            attributes += " " + NearMiss(bound, random, 15) + "='" + Count(random) + "'";
    return Element(NearMiss(kScopeElement, random, 10), text, attributes);
}

std::string Value(const wchar_t* valueWord, CaseRandom& random, const SharedMasks& shared)
{
    const std::string name = NearMiss(valueWord, random, 10);
    if (std::wstring(valueWord) == kMaskElement)
        return Element(name, Mask(random, shared));
    if (std::wstring(valueWord) == kScopeElement)
        return Scope(random);
    return Element(name, Text(random));
}

std::string Entry(CaseRandom& random, int depth, const SharedMasks& shared);

// The values an entry of this kind reads, in any order, some missing, some twice,
// some a level down, with strangers between them.
template <size_t N>
std::string Values(const std::array<const wchar_t*, N>& words, CaseRandom& random, int depth, const SharedMasks& shared)
{
    std::string content;
    const uint32_t count = random.Below(N + 3);
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string value = Value(random.Chance(80) ? words[i % N] : words[random.Below(N)], random, shared);
        if (random.Chance(8))
            value = Element("group", value);
        if (random.Chance(5) && depth < 3)
            value += Entry(random, depth + 1, shared);
        if (random.Chance(5))
            value += "<!-- a comment -->";
        content += value;
    }
    return content;
}

std::string Entry(CaseRandom& random, int depth, const SharedMasks& shared)
{
    if (random.Chance(75))
        return Element(NearMiss(kMenuItemElement, random, 10), Values(kMenuItemValues, random, depth, shared));
    if (random.Chance(30))
        return "<" + NearMiss(kSeparatorElement, random, 10) + "/>";
    return Element(NearMiss(kSeparatorElement, random, 10), Values(kSeparatorValues, random, depth, shared));
}

// The same mask in other letter cases: "*.jpg" and "*.JPG" are different masks.
std::string OtherCase(const std::string& mask, CaseRandom& random)
{
    std::string other = mask;
    const bool upper = random.Chance(50);
    for (char& c : other)
    {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return other;
}

// A few masks for the whole document, some of them only another case of another.
SharedMasks MasksToShare(CaseRandom& random)
{
    SharedMasks shared;
    const uint32_t count = 1 + random.Below(3);
    for (uint32_t i = 0; i < count; ++i)
    {
        shared.push_back("*." + std::string(random.Chance(50) ? "jpg" : random.Pick(kMaskPieces)));
        if (random.Chance(60))
            shared.push_back(OtherCase(shared.back(), random));
    }
    return shared;
}
}

std::string GenerateDefinitionText(CaseRandom& random)
{
    constexpr const char* kRoots[] = {"menu", "Menu", "definitions", "menuItem", "lv:menu"};
    const std::string root = random.Pick(kRoots);
    const uint32_t entries = random.Chance(5) ? 100 + random.Below(300) : random.Below(25);
    // Now and then many entries share a few masks, some differing by letter case alone.
    const SharedMasks shared = random.Chance(15) ? MasksToShare(random) : SharedMasks();

    std::string text = random.Chance(80) ? "<?xml version='1.0' encoding='utf-8'?>\n" : "";
    text += "<" + root + " xmlns:lv='urn:lorvane-fuzz'>\n";
    for (uint32_t i = 0; i < entries; ++i)
    {
        // The same entry twice in a row now and then.
        std::string entry = Entry(random, 0, shared);
        text += entry + "\n";
        if (random.Chance(5))
            text += entry + "\n";
    }
    if (random.Chance(5))
        text += "<?lorvane instruction?>";
    return text + "</" + root + ">\n";
}

namespace
{
std::string Utf16(const std::wstring& text, bool bigEndian)
{
    std::string bytes;
    for (const wchar_t c : text)
    {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>((c >> 8) & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

void Mutate(std::string& bytes, CaseRandom& random)
{
    const uint32_t mutations = 1 + random.Below(8);
    for (uint32_t i = 0; i < mutations && !bytes.empty(); ++i)
    {
        const size_t at = random.Below(static_cast<uint32_t>(bytes.size()));
        switch (random.Below(6))
        {
        case 0:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.Below(8)));
            break;
        case 1:
            bytes[at] = static_cast<char>(random.Below(256));
            break;
        case 2:
            bytes.erase(at, 1 + random.Below(16));
            break;
        case 3:
            bytes.insert(at, 1, "<>&'\"\0\xFF\xFE"[random.Below(8)]);
            break;
        case 4: // a run copied elsewhere
            bytes.insert(random.Below(static_cast<uint32_t>(bytes.size())), bytes.substr(at, 1 + random.Below(64)));
            break;
        default:
            bytes.resize(at);
            break;
        }
    }
}
}

std::string EncodeDefinition(const std::string& utf8, CaseRandom& random)
{
    std::string bytes;
    // A UTF-16 file mostly says so in its declaration; the rest keep the UTF-8 one.
    std::string declared = utf8;
    const size_t declaration = declared.find("encoding='utf-8'");
    if (declaration != std::string::npos && random.Chance(80))
        declared.replace(declaration, 16, "encoding='UTF-16'");
    switch (random.Below(5))
    {
    case 0:
    case 1:
        bytes = utf8;
        break;
    case 2:
        bytes = "\xEF\xBB\xBF" + utf8;
        break;
    case 3:
        bytes = (random.Chance(70) ? std::string("\xFF\xFE") : std::string()) + Utf16(FromUtf8(declared), false);
        break;
    default:
        bytes = (random.Chance(70) ? std::string("\xFE\xFF") : std::string()) + Utf16(FromUtf8(declared), true);
        break;
    }
    if (random.Chance(30))
        Mutate(bytes, random);
    return bytes;
}
