#include "PackageFamilyName.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

#include "win/SystemFunction.h"
#include "win/Win32Handles.h"

namespace
{
// Crockford's base 32: no i, l, o or u.
constexpr wchar_t kAlphabet[] = L"0123456789abcdefghjkmnpqrstvwxyz";
constexpr int kIdCharacters = 13;

constexpr wchar_t kBcrypt[] = L"bcrypt.dll";

// bcrypt.dll's hashing, taken from System32 at the first hash: it is no KnownDLL.
struct Hashing
{
    SystemFunction<decltype(::BCryptOpenAlgorithmProvider)> openAlgorithmProvider{kBcrypt,
                                                                                  "BCryptOpenAlgorithmProvider"};
    SystemFunction<decltype(::BCryptCloseAlgorithmProvider)> closeAlgorithmProvider{kBcrypt,
                                                                                    "BCryptCloseAlgorithmProvider"};
    SystemFunction<decltype(::BCryptCreateHash)> createHash{kBcrypt, "BCryptCreateHash"};
    SystemFunction<decltype(::BCryptDestroyHash)> destroyHash{kBcrypt, "BCryptDestroyHash"};
    SystemFunction<decltype(::BCryptHashData)> hashData{kBcrypt, "BCryptHashData"};
    SystemFunction<decltype(::BCryptFinishHash)> finishHash{kBcrypt, "BCryptFinishHash"};

    bool Complete() const noexcept
    {
        return openAlgorithmProvider && closeAlgorithmProvider && createHash && destroyHash && hashData && finishHash;
    }
};

const Hashing& HashingFunctions()
{
    static const Hashing functions;
    return functions;
}

// Only functions that are there open the handles these close.
void CloseAlgorithm(BCRYPT_ALG_HANDLE algorithm) noexcept
{
    HashingFunctions().closeAlgorithmProvider(algorithm, 0);
}
void DestroyHash(BCRYPT_HASH_HANDLE hash) noexcept
{
    HashingFunctions().destroyHash(hash);
}
using AlgorithmProvider = UniqueHandle<NullHandleTraits<BCRYPT_ALG_HANDLE, &CloseAlgorithm>>;
using HashObject = UniqueHandle<NullHandleTraits<BCRYPT_HASH_HANDLE, &DestroyHash>>;

// BCryptHash would do it in one call, but lvpackage and lvmenu also run on Windows
// before 10.
bool Sha256(const void* data, ULONG size, uint8_t (&hash)[32])
{
    const Hashing& bcrypt = HashingFunctions();
    if (!bcrypt.Complete())
        return false;
    AlgorithmProvider algorithm;
    HashObject hasher;
    return BCRYPT_SUCCESS(bcrypt.openAlgorithmProvider(algorithm.Put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
           BCRYPT_SUCCESS(bcrypt.createHash(algorithm.Get(), hasher.Put(), nullptr, 0, nullptr, 0, 0)) &&
           BCRYPT_SUCCESS(bcrypt.hashData(hasher.Get(), static_cast<PUCHAR>(const_cast<void*>(data)), size, 0)) &&
           BCRYPT_SUCCESS(bcrypt.finishHash(hasher.Get(), hash, sizeof(hash), 0));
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
