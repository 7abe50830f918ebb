#pragma once

#include <cstdint>
#include <string>

// A package's family name, `<Identity Name>_<publisher id>`, as Windows derives it from
// the manifest's Identity: the same for every version, so that it names the package
// across updates. Empty when SHA-256 is not to be had.
std::wstring PackageFamilyName(const std::wstring& name, const std::wstring& publisher);

// The 13 characters of a publisher id for the first 8 bytes of the SHA-256 of the
// publisher's UTF-16LE text: those 64 bits and one 0 bit, 5 bits a character, the most
// significant first.
std::wstring PublisherIdFromHash(const uint8_t (&hashStart)[8]);
