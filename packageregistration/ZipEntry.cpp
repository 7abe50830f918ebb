#include "ZipEntry.h"

#include <zlib.h>

#include <algorithm>
#include <initializer_list>

#include "win/Text.h"

namespace
{
constexpr uint32_t kEndOfDirectory = 0x06054B50;
constexpr uint32_t kZip64Locator = 0x07064B50;
constexpr uint32_t kZip64EndOfDirectory = 0x06064B50;
constexpr uint32_t kDirectoryEntry = 0x02014B50;
constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kDataDescriptor = 0x08074B50;
constexpr uint16_t kDataDescriptorFlag = 0x0008;
constexpr uint16_t kZip64Extra = 0x0001;
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr size_t kEndOfDirectorySize = 22;

uint64_t Little(std::string_view bytes, size_t offset, int size)
{
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

// Whether [offset, offset + size) lies inside the archive.
bool Inside(std::string_view archive, uint64_t offset, uint64_t size)
{
    return offset <= archive.size() && size <= archive.size() - offset;
}

struct Directory
{
    uint64_t offset = 0;
    uint64_t size = 0;
};

bool FindDirectory(std::string_view archive, Directory& directory)
{
    if (archive.size() < kEndOfDirectorySize)
        return false;
    // The record is the last thing in the file but for a comment of up to 64 KiB.
    size_t end = archive.size() - kEndOfDirectorySize;
    const size_t lowest = end > 0xFFFF ? end - 0xFFFF : 0;
    while (Little(archive, end, 4) != kEndOfDirectory)
    {
        if (end == lowest)
            return false;
        --end;
    }
    directory.size = Little(archive, end + 12, 4);
    directory.offset = Little(archive, end + 16, 4);
    if (end >= 20 && Little(archive, end - 20, 4) == kZip64Locator)
    {
        const uint64_t record = Little(archive, end - 20 + 8, 8);
        if (!Inside(archive, record, 56) || Little(archive, record, 4) != kZip64EndOfDirectory)
            return false;
        directory.size = Little(archive, record + 40, 8);
        directory.offset = Little(archive, record + 48, 8);
    }
    return Inside(archive, directory.offset, directory.size);
}

// The values that the 32-bit fields mark as too large for them, in the order the
// zip64 extra field gives them (size, compressed size, local header's offset).
bool ReadZip64Extra(std::string_view extra, std::initializer_list<uint64_t*> values)
{
    size_t at = 0;
    while (at + 4 <= extra.size())
    {
        const uint16_t id = static_cast<uint16_t>(Little(extra, at, 2));
        const size_t length = static_cast<size_t>(Little(extra, at + 2, 2));
        if (at + 4 + length > extra.size())
            return false;
        if (id == kZip64Extra)
        {
            size_t field = at + 4;
            for (uint64_t* value : values)
            {
                if (*value != kZip64Marker)
                    continue;
                if (field + 8 > at + 4 + length)
                    return false;
                *value = Little(extra, field, 8);
                field += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    for (const uint64_t* value : values)
    {
        if (*value == kZip64Marker)
            return false;
    }
    return true;
}

// The CRC-32 and sizes after the data, with or without the descriptor's signature and
// with 4- or 8-byte sizes: which of them a writer chose shows in nothing else (a CRC-32
// may even equal the signature), so any reading that agrees with the directory will do.
bool DescriptorAgrees(std::string_view archive, uint64_t at, const ZipEntry& entry)
{
    const bool hasSignature = Inside(archive, at, 4) && Little(archive, at, 4) == kDataDescriptor;
    for (const uint64_t start : {hasSignature ? at + 4 : at, at})
    {
        for (const int width : {8, 4})
        {
            if (Inside(archive, start, 4 + 2 * width) && Little(archive, start, 4) == entry.crc &&
                Little(archive, start + 4, width) == entry.compressedSize &&
                Little(archive, start + 4 + width, width) == entry.size)
                return true;
        }
    }
    return false;
}

// The owner of a raw deflate stream's inflater.
class Inflater
{
public:
    Inflater() noexcept : ready_(::inflateInit2(&stream_, -MAX_WBITS) == Z_OK) {}
    ~Inflater()
    {
        if (ready_)
            ::inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The data inflated into exactly `size` bytes: more, fewer, or input left over are a
    // wrong length.
    ZipRead Inflate(std::string_view deflated, size_t size, std::string& inflated)
    {
        if (!ready_)
            return ZipRead::DamagedData;
        // One byte more than the headers say shows a stream that goes on past them, and
        // gives zlib somewhere to write even for an empty entry.
        inflated.resize(size + 1);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
        stream_.avail_in = static_cast<uInt>(deflated.size());
        stream_.next_out = reinterpret_cast<Bytef*>(&inflated[0]);
        stream_.avail_out = static_cast<uInt>(inflated.size());
        const int result = ::inflate(&stream_, Z_FINISH);
        const size_t produced = inflated.size() - stream_.avail_out;
        inflated.resize(produced);
        if (result == Z_STREAM_END)
            return produced == size && stream_.avail_in == 0 ? ZipRead::Read : ZipRead::WrongLength;
        return result == Z_BUF_ERROR && stream_.avail_out == 0 ? ZipRead::WrongLength : ZipRead::DamagedData;
    }

private:
    z_stream stream_ = {};
    const bool ready_;
};

// Whether the local header, or the data descriptor it leaves its CRC-32 and sizes to,
// says what the directory says.
bool LocalFieldsAgree(std::string_view archive, const ZipEntry& entry, std::string_view extra, uint64_t data)
{
    const uint64_t header = entry.localHeader;
    const uint16_t flags = static_cast<uint16_t>(Little(archive, header + 6, 2));
    if (Little(archive, header + 8, 2) != entry.method)
        return false;
    if (flags & kDataDescriptorFlag)
        return DescriptorAgrees(archive, data + entry.compressedSize, entry);
    uint64_t compressedSize = Little(archive, header + 18, 4);
    uint64_t size = Little(archive, header + 22, 4);
    return ReadZip64Extra(extra, {&size, &compressedSize}) && Little(archive, header + 14, 4) == entry.crc &&
           compressedSize == entry.compressedSize && size == entry.size;
}

// A byte of a part's name, without the letter case of A to Z.
wchar_t Folded(char c)
{
    return AsciiLower(static_cast<unsigned char>(c));
}

bool PartNameBefore(std::string_view first, std::string_view second)
{
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                        [](char a, char b) { return Folded(a) < Folded(b); });
}
}

ZipRead ReadZipDirectory(std::string_view archive, std::vector<ZipEntry>& entries)
{
    entries.clear();
    Directory directory;
    if (!FindDirectory(archive, directory))
        return ZipRead::NotAZip;

    const std::string_view listed = archive.substr(directory.offset, directory.size);
    size_t at = 0;
    while (at + 46 <= listed.size() && Little(listed, at, 4) == kDirectoryEntry)
    {
        const size_t nameLength = static_cast<size_t>(Little(listed, at + 28, 2));
        const size_t extraLength = static_cast<size_t>(Little(listed, at + 30, 2));
        const size_t commentLength = static_cast<size_t>(Little(listed, at + 32, 2));
        const size_t next = at + 46 + nameLength + extraLength + commentLength;
        if (next > listed.size())
            return ZipRead::NotAZip;
        ZipEntry entry;
        entry.name = listed.substr(at + 46, nameLength);
        entry.method = static_cast<uint16_t>(Little(listed, at + 10, 2));
        entry.crc = static_cast<uint32_t>(Little(listed, at + 16, 4));
        entry.compressedSize = Little(listed, at + 20, 4);
        entry.size = Little(listed, at + 24, 4);
        entry.localHeader = Little(listed, at + 42, 4);
        if (!ReadZip64Extra(listed.substr(at + 46 + nameLength, extraLength),
                            {&entry.size, &entry.compressedSize, &entry.localHeader}))
            return ZipRead::NotAZip;
        entries.push_back(entry);
        at = next;
    }
    return ZipRead::Read;
}

ZipRead ReadZipEntry(std::string_view archive, const ZipEntry& entry, size_t limit, std::string& contents)
{
    contents.clear();
    // Bounded before anything is read: neither inflating nor copying costs more than
    // the limit allows.
    if (entry.size > limit)
        return ZipRead::TooLarge;
    if (entry.compressedSize > limit)
        return ZipRead::CompressedTooLarge;

    const uint64_t header = entry.localHeader;
    if (!Inside(archive, header, 30) || Little(archive, header, 4) != kLocalHeader)
        return ZipRead::NoLocalHeader;
    const size_t nameLength = static_cast<size_t>(Little(archive, header + 26, 2));
    const size_t extraLength = static_cast<size_t>(Little(archive, header + 28, 2));
    const uint64_t data = header + 30 + nameLength + extraLength;
    if (!Inside(archive, header + 30, nameLength + extraLength))
        return ZipRead::DataOutside;
    if (archive.substr(static_cast<size_t>(header) + 30, nameLength) != entry.name)
        return ZipRead::LocalNameDiffers;
    if (!Inside(archive, data, entry.compressedSize))
        return ZipRead::DataOutside;
    if (!LocalFieldsAgree(archive, entry, archive.substr(static_cast<size_t>(header) + 30 + nameLength, extraLength),
                          data))
        return ZipRead::LocalFieldsDiffer;

    const std::string_view bytes =
        archive.substr(static_cast<size_t>(data), static_cast<size_t>(entry.compressedSize));
    switch (entry.method)
    {
    case 0:
        if (entry.compressedSize != entry.size)
            return ZipRead::WrongLength;
        contents.assign(bytes.data(), bytes.size());
        break;
    case 8:
    {
        const ZipRead inflated = Inflater().Inflate(bytes, static_cast<size_t>(entry.size), contents);
        if (inflated != ZipRead::Read)
            return inflated;
        break;
    }
    default:
        return ZipRead::Unsupported;
    }
    const uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(contents.data()), static_cast<uInt>(contents.size()));
    return crc == entry.crc ? ZipRead::Read : ZipRead::WrongCrc;
}

bool SamePartName(std::string_view first, std::string_view second)
{
    return first.size() == second.size() && std::equal(first.begin(), first.end(), second.begin(), [](char a, char b) {
               return Folded(a) == Folded(b);
           });
}

bool FindSamePartNames(const std::vector<ZipEntry>& entries, std::string_view& first, std::string_view& second)
{
    // Sorted, the same names are neighbours; a stable sort keeps them in the archive's order.
    std::vector<std::string_view> names;
    names.reserve(entries.size());
    for (const ZipEntry& entry : entries)
        names.push_back(entry.name);
    std::stable_sort(names.begin(), names.end(), PartNameBefore);
    const auto same = std::adjacent_find(names.begin(), names.end(), SamePartName);
    if (same == names.end())
        return false;
    first = same[0];
    second = same[1];
    return true;
}
