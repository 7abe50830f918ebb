#include "PackageFamilyName.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

#include "win/Win32Handles.h"

namespace
{
// Crockford's base 32: no i, l, o or u.
constexpr wchar_t kAlphabet[] = L"0123456789abcdefghjkmnpqrstvwxyz";
constexpr int kIdCharacters = 13;

void CloseAlgorithm(BCRYPT_ALG_HANDLE algorithm) noexcept
{
    ::BCryptCloseAlgorithmProvider(algorithm, 0);
}
using AlgorithmProvider = UniqueHandle<NullHandleTraits<BCRYPT_ALG_HANDLE, &CloseAlgorithm>>;
using HashObject = UniqueHandle<NullHandleTraits<BCRYPT_HASH_HANDLE, &::BCryptDestroyHash>>;

// BCryptHash would do it in one call, but lvmenu also runs on Windows before 10.
bool Sha256(const void* data, ULONG size, uint8_t (&hash)[32])
{
    AlgorithmProvider algorithm;
    HashObject hasher;
    return BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(algorithm.Put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
           BCRYPT_SUCCESS(::BCryptCreateHash(algorithm.Get(), hasher.Put(), nullptr, 0, nullptr, 0, 0)) &&
           BCRYPT_SUCCESS(::BCryptHashData(hasher.Get(), static_cast<PUCHAR>(const_cast<void*>(data)), size, 0)) &&
           BCRYPT_SUCCESS(::BCryptFinishHash(hasher.Get(), hash, sizeof(hash), 0));
}
}

std::wstring PublisherIdFromHash(const uint8_t (&hashStart)[8])
{
    uint64_t bits = 0;
    for (uint8_t byte : hashStart)
        bits = bits << 8 | byte;
    std::wstring id;
    for (int i = 0; i < kIdCharacters; ++i)
    {
        // Character i holds bits 5i to 5i+4 of the 65, counted from the top; the 65th is 0.
        const int shift = 59 - 5 * i;
        const uint64_t group = shift >= 0 ? bits >> shift : bits << -shift;
        id += kAlphabet[group & 0x1F];
    }
    return id;
}

std::wstring PackageFamilyName(const std::wstring& name, const std::wstring& publisher)
{
    // Windows hashes the publisher's UTF-16LE code units, which wchar_t holds here.
    std::vector<uint8_t> bytes;
    for (wchar_t c : publisher)
    {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    uint8_t hash[32] = {};
    if (!Sha256(bytes.data(), static_cast<ULONG>(bytes.size()), hash))
        return {};
    uint8_t start[8];
    for (int i = 0; i < 8; ++i)
        start[i] = hash[i];
    return name + L"_" + PublisherIdFromHash(start);
}
