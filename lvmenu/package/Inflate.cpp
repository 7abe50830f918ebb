/*
 * Inflates raw deflate data held in memory into a string, failing as soon as the data breaks a
 * rule or the output would pass the limit. Inflate reads each block's header and hands the block
 * to Stored, Fixed or Dynamic. The latter two differ only in where their code lengths come from:
 * both build two Huffman tables and let Codes decode the symbols. One BitReader and one output
 * string run through all the blocks, so a block starts at the bit where the last one stopped, and
 * a copy may reach back into the output of earlier blocks.
 */
#include "Inflate.h"

#include <cstdint>

// A decoder after the format's own description: canonical Huffman codes read one bit
// at a time, which is plenty for a package manifest.
namespace
{
constexpr int kMaxBits = 15;
// Symbols 0 to 255 are literal bytes, 256 ends the block and those from 257 stand for copy
// lengths. The fixed code also gives codes to 286 and 287, which Codes rejects.
constexpr int kLiteralLengthCodes = 288;
constexpr int kDistanceCodes = 30;

// Indexed by symbol minus 257. Symbol 266 gives index 9: base 13 with one extra bit, so a length
// of 13 or 14.
constexpr uint16_t kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance symbol. Symbol 4 has base 5 and one extra bit, so it covers distances 5
// and 6.
constexpr uint16_t kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists its code-length code's lengths.
constexpr uint8_t kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

class BitReader
{
public:
    explicit BitReader(std::string_view data) : data_(data) {}

    // The first bit read becomes the lowest of the value: 0 and then 1 give 2. A count of 0
    // succeeds with value 0 and consumes nothing, which the symbols without extra bits rely on.
    bool Bits(int count, uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i)
        {
            if (bitCount_ == 0)
            {
                if (position_ >= data_.size())
                    return false;
                // One byte is fetched at a time, and only when a bit of it is needed. The buffer
                // therefore never holds a whole unread byte, and SkipToByte drops nothing but the
                // rest of a byte already begun.
                bitBuffer_ = static_cast<uint8_t>(data_[position_++]);
                bitCount_ = 8;
            }
            value |= (bitBuffer_ & 1u) << i;
            bitBuffer_ >>= 1;
            --bitCount_;
        }
        return true;
    }

    // A stored block starts on a byte boundary.
    void SkipToByte() { bitCount_ = 0; }

    // Leaves the bit buffer alone, so the reader must be on a byte boundary: call SkipToByte
    // first. The bytes are a view into the input, not a copy.
    bool Bytes(size_t count, std::string_view& bytes)
    {
        if (data_.size() - position_ < count)
            return false;
        bytes = data_.substr(position_, count);
        position_ += count;
        return true;
    }

private:
    std::string_view data_;
    size_t position_ = 0;
    uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
};

// A canonical code needs no stored bit patterns: count holds how many codes have each length,
// symbol lists the symbols ordered by length and then by value. The code must be zeroed when Build
// gets it, as Build adds to the counts.
struct Huffman
{
    uint16_t count[kMaxBits + 1] = {};
    uint16_t symbol[kLiteralLengthCodes] = {};
};

// False for a set of lengths that no prefix code has (over-subscribed). An incomplete
// code is allowed, as the format allows it for a single distance code.
bool Build(Huffman& code, const uint8_t* lengths, int symbols)
{
    for (int s = 0; s < symbols; ++s)
        ++code.count[lengths[s]];
    // The codes still free at each length: every added bit doubles them, and the codes of that
    // length use some up. Three codes of length 1 give 2 - 3 = -1, which no prefix code can have.
    int left = 1;
    for (int length = 1; length <= kMaxBits; ++length)
    {
        left = (left << 1) - code.count[length];
        if (left < 0)
            return false;
    }
    // Where each length's symbols start in the list. Length 0 means an unused symbol and takes no
    // place there.
    uint16_t offsets[kMaxBits + 1] = {};
    for (int length = 1; length < kMaxBits; ++length)
        offsets[length + 1] = static_cast<uint16_t>(offsets[length] + code.count[length]);
    for (int s = 0; s < symbols; ++s)
    {
        if (lengths[s] != 0)
            code.symbol[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
    }
    return true;
}

// first is the lowest code of the current length and index the place of its symbol. Take A, B and
// C with lengths 1, 2 and 2, and the bits 1 1: at length 1 the value 1 is not below count 1, so
// index becomes 1 and first 2; at length 2 the value is 3, and symbol[1 + 3 - 2] is C.
bool Decode(BitReader& in, const Huffman& code, int& symbol)
{
    int first = 0;
    int index = 0;
    int value = 0;
    for (int length = 1; length <= kMaxBits; ++length)
    {
        uint32_t bit = 0;
        if (!in.Bits(1, bit))
            return false;
        value |= static_cast<int>(bit);
        const int count = code.count[length];
        if (value - first < count)
        {
            symbol = code.symbol[index + value - first];
            return true;
        }
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    // Fifteen bits matched nothing, which happens only where the code is incomplete.
    return false;
}

// Decodes symbols until the end-of-block symbol. On failure the output keeps what was decoded so
// far.
bool Codes(BitReader& in, const Huffman& literals, const Huffman& distances, size_t limit, std::string& out)
{
    for (;;)
    {
        int symbol = 0;
        if (!Decode(in, literals, symbol))
            return false;
        if (symbol < 256)
        {
            if (out.size() >= limit)
                return false;
            out += static_cast<char>(symbol);
            continue;
        }
        if (symbol == 256)
            return true;
        symbol -= 257;
        if (symbol >= 29)
            return false;
        uint32_t extra = 0;
        if (!in.Bits(kLengthExtra[symbol], extra))
            return false;
        const size_t length = kLengthBase[symbol] + extra;
        int distanceSymbol = 0;
        // The range check has to come before the lookup in the extra-bits table, which has just 30
        // entries.
        if (!Decode(in, distances, distanceSymbol) || distanceSymbol >= kDistanceCodes ||
            !in.Bits(kDistanceExtra[distanceSymbol], extra))
            return false;
        const size_t distance = kDistanceBase[distanceSymbol] + extra;
        // A copy must start within the output so far. The distance is at least 1, so distance 1
        // with length 5 repeats the last byte five times.
        if (distance > out.size() || out.size() + length > limit)
            return false;
        // Byte by byte: the copy may overlap what it writes.
        for (size_t i = 0; i < length; ++i)
            out += out[out.size() - distance];
    }
}

bool Stored(BitReader& in, size_t limit, std::string& out)
{
    in.SkipToByte();
    std::string_view header;
    if (!in.Bytes(4, header))
        return false;
    const auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(header[i])); };
    const uint32_t length = byte(0) | byte(1) << 8;
    const uint32_t complement = byte(2) | byte(3) << 8;
    std::string_view bytes;
    // The length is followed by its complement as a check: 05 00 FA FF is a block of 5 bytes,
    // since the complement of FFFA is 5.
    if (length != (~complement & 0xFFFFu) || out.size() + length > limit || !in.Bytes(length, bytes))
        return false;
    out.append(bytes.data(), bytes.size());
    return true;
}

bool Fixed(BitReader& in, size_t limit, std::string& out)
{
    uint8_t lengths[kLiteralLengthCodes];
    for (int s = 0; s < kLiteralLengthCodes; ++s)
        lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    Huffman literals;
    // The result needs no check: these constant lengths fill the code space exactly. The 30
    // distance codes of 5 bits leave two patterns unused, on which Decode fails.
    Build(literals, lengths, kLiteralLengthCodes);
    for (int s = 0; s < kDistanceCodes; ++s)
        lengths[s] = 5;
    Huffman distances;
    Build(distances, lengths, kDistanceCodes);
    return Codes(in, literals, distances, limit, out);
}

bool Dynamic(BitReader& in, size_t limit, std::string& out)
{
    uint32_t literalCount = 0;
    uint32_t distanceCount = 0;
    uint32_t codeLengthCount = 0;
    if (!in.Bits(5, literalCount) || !in.Bits(5, distanceCount) || !in.Bits(4, codeLengthCount))
        return false;
    literalCount += 257;
    distanceCount += 1;
    codeLengthCount += 4;
    if (literalCount > 286 || distanceCount > kDistanceCodes)
        return false;

    // Used twice: first for the lengths of the code-length code, then, once Build has taken those
    // into its own table, for the literal and distance lengths, which overwrite them from index 0.
    uint8_t lengths[kLiteralLengthCodes + kDistanceCodes] = {};
    for (uint32_t i = 0; i < codeLengthCount; ++i)
    {
        uint32_t length = 0;
        if (!in.Bits(3, length))
            return false;
        lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(length);
    }
    Huffman codeLengths;
    if (!Build(codeLengths, lengths, 19))
        return false;

    // Literal and distance lengths form one sequence, so a repeat may run from the first into the
    // second. Symbols below 16 are lengths themselves, 16 repeats the previous length, 17 and 18
    // write runs of zeros: 18 with the extra value 5 writes 16 of them.
    uint32_t index = 0;
    while (index < literalCount + distanceCount)
    {
        int symbol = 0;
        if (!Decode(in, codeLengths, symbol))
            return false;
        if (symbol < 16)
        {
            lengths[index++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t repeated = 0;
        uint32_t times = 0;
        if (symbol == 16)
        {
            if (index == 0 || !in.Bits(2, times))
                return false;
            repeated = lengths[index - 1];
            times += 3;
        }
        else if (symbol == 17)
        {
            if (!in.Bits(3, times))
                return false;
            times += 3;
        }
        else
        {
            if (!in.Bits(7, times))
                return false;
            times += 11;
        }
        if (index + times > literalCount + distanceCount)
            return false;
        while (times-- > 0)
            lengths[index++] = repeated;
    }
    // Without a code for symbol 256 the block could never end.
    if (lengths[256] == 0)
        return false;
    Huffman literals;
    Huffman distances;
    if (!Build(literals, lengths, static_cast<int>(literalCount)) ||
        !Build(distances, lengths + literalCount, static_cast<int>(distanceCount)))
        return false;
    return Codes(in, literals, distances, limit, out);
}
}

// Whatever follows the last block is ignored. After a failure the string may hold part of the
// output, so only a true result makes it usable.
bool Inflate(std::string_view deflated, size_t limit, std::string& inflated)
{
    inflated.clear();
    BitReader in(deflated);
    uint32_t last = 0;
    do
    {
        uint32_t type = 0;
        if (!in.Bits(1, last) || !in.Bits(2, type))
            return false;
        bool read = false;
        switch (type)
        {
        case 0:
            read = Stored(in, limit, inflated);
            break;
        case 1:
            read = Fixed(in, limit, inflated);
            break;
        case 2:
            read = Dynamic(in, limit, inflated);
            break;
        default:
            break;
        }
        if (!read)
            return false;
    } while (!last);
    return true;
}
