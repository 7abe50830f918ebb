// What lvmenu reads from a package file without Windows' help: the manifest inside the
// zip, inflated, and the family name its identity gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Inflate.h"
#include "PackageFamilyName.h"
#include "PackageManifest.h"
#include "Version.h"
#include "ZipEntry.h"
#include "package/Fixtures.h"
#include "win/Text.h"

namespace
{
// Checks each layer of reading a package on its own: the family name's hash text, the inflater,
// the zip reader, and last ReadPackageManifest on whole files. The input comes from prepared
// fixture files, and the expected bytes from the raw twin of a deflated stream, so no test needs a
// package manager. Failures are tested beside successes: damaged streams must be refused, and a
// bad file must be named with the right wording.
TEST(PackageFamilyName, IsTheNameAndThePublishersHash)
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* publisher;
        const wchar_t* family;
    } kCases[] = {
        // Windows' own packages: Microsoft.WindowsCalculator_8wekyb3d8bbwe.
        {L"Microsoft.WindowsCalculator",
         L"CN=Microsoft Corporation, O=Microsoft Corporation, L=Redmond, S=Washington, C=US",
         L"Microsoft.WindowsCalculator_8wekyb3d8bbwe"},
        {L"KestraneSoftware.Lorvane.ShellMenu", kTestPublisher, kTestFamilyName},
        // UTF-16 code units beyond ASCII are hashed as they are.
        {L"X", L"CN=\u00DCn\u00EFcode & \"Quoted\", C=DE", L"X_ah0k8a3wdyj40"},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.family, PackageFamilyName(test.name, test.publisher)) << ToUtf8(test.publisher);
}

TEST(PackageFamilyName, SpellsTheHashFiveBitsACharacter)
{
    const uint8_t zeros[8] = {};
    const uint8_t ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The last character takes the lowest four bits and the 0 bit after them.
    const uint8_t lowest[8] = {0, 0, 0, 0, 0, 0, 0, 0x01};
    EXPECT_EQ(L"0000000000000", PublisherIdFromHash(zeros));
    // 64 bits and the added 0 make 65, or 13 characters of five bits. All ones give twelve times
    // 31, which is z, and 11110 at the end, 30, which is y.
    EXPECT_EQ(L"zzzzzzzzzzzzy", PublisherIdFromHash(ones));
    // The lowest four bits are 0001, and with the 0 after them 00010, which is 2.
    EXPECT_EQ(L"0000000000002", PublisherIdFromHash(lowest));
}

TEST(Inflate, GivesTheBytesThatWereDeflated)
{
    for (const wchar_t* stream : {L"fixed", L"dynamic", L"stored", L"long-copies", L"full-flush-blocks", L"empty"})
    {
        const std::string raw = ReadFixture(std::wstring(L"inflate-") + stream + L".raw");
        const std::string deflated = ReadFixture(std::wstring(L"inflate-") + stream + L".deflate");
        // Even the stream of no bytes has a block in it, so an empty file here can only be a bad
        // fixture.
        ASSERT_FALSE(deflated.empty()) << ToUtf8(stream);
        std::string inflated;
        // The limit is exactly the size of the result, so it must be inclusive; one byte less is
        // refused in the next test.
        EXPECT_TRUE(Inflate(deflated, raw.size(), inflated)) << ToUtf8(stream);
        EXPECT_TRUE(inflated == raw) << ToUtf8(stream) << ": " << inflated.size() << " bytes, not " << raw.size();
    }
}

TEST(Inflate, RefusesDamagedAndOversizedStreams)
{
    const std::string raw = ReadFixture(L"inflate-dynamic.raw");
    const std::string deflated = ReadFixture(L"inflate-dynamic.deflate");
    std::string inflated;
    EXPECT_FALSE(Inflate(deflated.substr(0, deflated.size() / 2), raw.size(), inflated)) << "cut in half";
    EXPECT_FALSE(Inflate(deflated, raw.size() - 1, inflated)) << "one byte over the limit";
    // 0x07 is 111 in binary: the lowest bit marks the last block, the two above it give type 3,
    // which deflate reserves.
    EXPECT_FALSE(Inflate(std::string("\x07", 1), 100, inflated)) << "block type 3";
}

TEST(ZipEntry, FindsTheManifestInEachLayout)
{
    // The packages hold the same manifest that the dynamic stream was made from.
    const std::string expected = ReadFixture(L"inflate-dynamic.raw");
    for (const wchar_t* package : {L"zip64.msix", L"stored.msix", L"deflated-plain.msix"})
    {
        std::string manifest;
        EXPECT_EQ(ZipRead::Found, ReadZipEntry(ReadFixture(package), "AppxManifest.xml", 1 << 20, manifest))
            << ToUtf8(package);
        EXPECT_TRUE(manifest == expected) << ToUtf8(package);
    }
}

// The package as the release packs and signs it.
TEST(PackageManifest, ReadsTheIdentityAndTheDll)
{
    PackageManifest manifest;
    std::wstring problem;
    ASSERT_TRUE(ReadPackageManifest(FixturePath(L"Lorvane.msix"), manifest, problem))
        << ToUtf8(problem);
    EXPECT_EQ(L"KestraneSoftware.Lorvane.ShellMenu", manifest.name);
    EXPECT_EQ(kTestPublisher, manifest.publisher);
    EXPECT_EQ(L"" LV_VERSION_TEXT, manifest.version);
    EXPECT_EQ(L"x64\\LVShellExt.dll", manifest.dllPath);
    EXPECT_EQ(kTestFamilyName, manifest.familyName);
}

TEST(PackageManifest, SaysWhatIsWrongWithAFile)
{
    const struct
    {
        const wchar_t* file;
        const wchar_t* problem;
    } kCases[] = {
        {L"missing.msix", L"cannot be opened"},
        {L"not-a-zip.msix", L"is not a zip archive, as an .msix package is"},
        {L"truncated.msix", L"is not a zip archive, as an .msix package is"},
        {L"no-manifest.msix", L"holds no AppxManifest.xml"},
        {L"not-xml.msix", L"holds an AppxManifest.xml that is not well-formed XML"},
    };
    for (const auto& test : kCases)
    {
        PackageManifest manifest;
        std::wstring problem;
        EXPECT_FALSE(ReadPackageManifest(FixturePath(test.file), manifest, problem)) << ToUtf8(test.file);
        // The whole text is compared. A truncated zip gives the same text as no zip, since the
        // directory that a reader starts from lies at the end.
        EXPECT_EQ(test.problem, problem) << ToUtf8(test.file);
    }
}
}
