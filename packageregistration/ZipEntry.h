#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The files of a zip archive held in memory, such as the parts of an .msix package (an
// Open Packaging Conventions zip, with zip64 records). Entries may be stored or
// deflated; the archive's own name is not needed.
enum class ZipRead
{
    Read,
    NotAZip,           // no end-of-central-directory record, or a directory that does not hold together
    NoLocalHeader,     // the directory points at no local header
    LocalNameDiffers,  // the local header names another file than the directory does
    LocalFieldsDiffer, // its method, CRC-32 or sizes (or its data descriptor's) differ from the directory's
    TooLarge,          // larger than the caller's limit
    CompressedTooLarge,
    DataOutside, // the data runs past the end of the archive
    Unsupported, // a compression method other than stored or deflated
    DamagedData, // deflate data that cannot be inflated
    WrongLength, // data that ends before or after the size the headers give
    WrongCrc,
};

// One file as the central directory lists it; the name points into the archive.
struct ZipEntry
{
    std::string_view name;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localHeader = 0;
};

ZipRead ReadZipDirectory(std::string_view archive, std::vector<ZipEntry>& entries);

// The entry's bytes, when both they and their compressed form are at most `limit`
// bytes, its local header agrees with the directory and its CRC-32 holds.
ZipRead ReadZipEntry(std::string_view archive, const ZipEntry& entry, size_t limit, std::string& contents);

// A package compares its parts' names as ASCII without letter case, and may hold no
// two that are the same so: such a pair, in the archive's order, or false when there
// is none.
bool SamePartName(std::string_view first, std::string_view second);
bool FindSamePartNames(const std::vector<ZipEntry>& entries, std::string_view& first, std::string_view& second);
