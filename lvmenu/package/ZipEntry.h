#pragma once

#include <string>
#include <string_view>

// One file of a zip archive held in memory, such as the manifest of an .msix package
// (an Open Packaging Conventions zip, with zip64 records). Entries may be stored or
// deflated; the archive's own name is not needed.
enum class ZipRead
{
    Found,
    NoSuchEntry,
    NotAZip,     // no end-of-central-directory record, or a directory that runs off the end
    Damaged,     // the entry's header or data does not hold together, or it cannot be inflated
    Unsupported, // a compression method other than stored or deflated
};

// The bytes of the entry named `name` (compared exactly, as zip names are stored),
// when it inflates to at most `limit` bytes.
ZipRead ReadZipEntry(std::string_view archive, std::string_view name, size_t limit, std::string& contents);
