/*
 * Finds one entry by name in a zip archive held in memory and returns its unpacked contents.
 * ReadZipEntry locates the central directory from the end of the archive, walks its records to the
 * name, follows the record to the local header and copies or inflates the data behind it. Sizes
 * and offsets come from the directory and, where its 32-bit fields are full, from the zip64 extra
 * field. Little does not check its range, so each read comes after a bounds check.
 */
#include "ZipEntry.h"

#include <cstdint>

#include "Inflate.h"

namespace
{
constexpr uint32_t kEndOfDirectory = 0x06054B50;
constexpr uint32_t kZip64Locator = 0x07064B50;
constexpr uint32_t kZip64EndOfDirectory = 0x06064B50;
constexpr uint32_t kDirectoryEntry = 0x02014B50;
constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint16_t kZip64Extra = 0x0001;
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr size_t kEndOfDirectorySize = 22;

// The last byte is taken first and ends up highest: 50 4B 01 02 gives 0x02014B50. A size of at
// most 8 fits the result.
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
    // Subtracting instead of adding offset and size keeps a huge 64-bit value from wrapping round
    // to a small one; the first test keeps the subtraction from going below zero.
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
    // In an archive of 100 bytes the search runs from offset 78 down to 0; in a large one it stops
    // after 65535 steps, the longest comment possible.
    const size_t lowest = end > 0xFFFF ? end - 0xFFFF : 0;
    while (Little(archive, end, 4) != kEndOfDirectory)
    {
        if (end == lowest)
            return false;
        --end;
    }
    directory.size = Little(archive, end + 12, 4);
    directory.offset = Little(archive, end + 16, 4);
    // A zip64 locator takes 20 bytes directly before the end record, and its offset 8 says where
    // the zip64 record lies. The 64-bit values there replace both that were just read.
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

struct Entry
{
    uint16_t method = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localHeader = 0;
};

// The sizes and offset that the 32-bit fields mark as too large for them, in the
// order the zip64 extra field gives them.
bool ReadZip64Extra(std::string_view extra, Entry& entry)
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
            // Only values marked as full are present in the field, so the read position moves on
            // only for those. If just the header offset is marked, it is the first 8 bytes.
            for (uint64_t* value : {&entry.size, &entry.compressedSize, &entry.localHeader})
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
    // Without a zip64 field the entry is usable only if nothing in it is marked.
    return entry.size != kZip64Marker && entry.compressedSize != kZip64Marker && entry.localHeader != kZip64Marker;
}
}

// The name must match exactly, including case, and the first match decides. On Damaged the
// contents may hold part of the data.
ZipRead ReadZipEntry(std::string_view archive, std::string_view name, size_t limit, std::string& contents)
{
    contents.clear();
    Directory directory;
    if (!FindDirectory(archive, directory))
        return ZipRead::NotAZip;

    const std::string_view entries = archive.substr(directory.offset, directory.size);
    size_t at = 0;
    // A record has 46 fixed bytes, followed by name, extra field and comment.
    while (at + 46 <= entries.size() && Little(entries, at, 4) == kDirectoryEntry)
    {
        const size_t nameLength = static_cast<size_t>(Little(entries, at + 28, 2));
        const size_t extraLength = static_cast<size_t>(Little(entries, at + 30, 2));
        const size_t commentLength = static_cast<size_t>(Little(entries, at + 32, 2));
        const size_t next = at + 46 + nameLength + extraLength + commentLength;
        if (next > entries.size())
            return ZipRead::NotAZip;
        if (entries.substr(at + 46, nameLength) != name)
        {
            at = next;
            continue;
        }

        Entry entry;
        entry.method = static_cast<uint16_t>(Little(entries, at + 10, 2));
        entry.compressedSize = Little(entries, at + 20, 4);
        entry.size = Little(entries, at + 24, 4);
        entry.localHeader = Little(entries, at + 42, 4);
        // The zip64 field comes first, as it may replace the header offset that the other two
        // tests use.
        if (!ReadZip64Extra(entries.substr(at + 46 + nameLength, extraLength), entry) ||
            !Inside(archive, entry.localHeader, 30) || Little(archive, entry.localHeader, 4) != kLocalHeader)
            return ZipRead::Damaged;
        // The local header has name and extra lengths of its own, which can differ from those in
        // the directory, so the start of the data is computed from them.
        const uint64_t data = entry.localHeader + 30 + Little(archive, entry.localHeader + 26, 2) +
                              Little(archive, entry.localHeader + 28, 2);
        if (!Inside(archive, data, entry.compressedSize) || entry.size > limit)
            return ZipRead::Damaged;
        // Both values lie within the archive by now, so the casts lose nothing even where size_t
        // has 32 bits.
        const std::string_view bytes =
            archive.substr(static_cast<size_t>(data), static_cast<size_t>(entry.compressedSize));
        switch (entry.method)
        {
        case 0:
            if (entry.compressedSize != entry.size)
                return ZipRead::Damaged;
            contents.assign(bytes.data(), bytes.size());
            return ZipRead::Found;
        case 8:
            // The declared size serves as the limit, which stops data that inflates to more; the
            // comparison catches data that ends with less.
            return Inflate(bytes, static_cast<size_t>(entry.size), contents) && contents.size() == entry.size
                       ? ZipRead::Found
                       : ZipRead::Damaged;
        default:
            return ZipRead::Unsupported;
        }
    }
    return ZipRead::NoSuchEntry;
}
