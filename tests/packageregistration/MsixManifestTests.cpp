// What the registration reads from a package file without Windows' help: the manifest
// inside the zip, inflated and checked, and the family name its identity gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Version.h"
#include "packageregistration/Fixtures.h"
#include "packageregistration/PackageFamilyName.h"
#include "packageregistration/PackageManifest.h"
#include "packageregistration/ZipEntry.h"
#include "support/CaseBuilder.h"
#include "support/PackageInstallation.h"
#include "win/Text.h"

namespace
{
// A manifest's Identity Name and Publisher, and the family name Windows gives them.
struct FamilyCase : CaseBuilder<FamilyCase>
{
    const wchar_t* name = L"";
    const wchar_t* publisher = L"";
    const wchar_t* family = L"";

    FamilyCase& GivesFamily(const wchar_t* familyName) { return Set(&FamilyCase::family, familyName); }
};

// Starts a case with the two inputs of the hash and the name; GivesFamily adds the expected
// result. A case without GivesFamily keeps an empty family and so fails.
FamilyCase Identity(const wchar_t* name, const wchar_t* publisher)
{
    return FamilyCase{}.Set(&FamilyCase::name, name).Set(&FamilyCase::publisher, publisher);
}

TEST(PackageFamilyName, IsTheNameAndThePublishersHash)
{
    // The middle case ties the constants of PackageInstallation.h together: kTestFamilyName has to
    // be what kTestPublisher hashes to, since the registration tests expect that family in
    // lvpackage's calls. A new test publisher needs a new family name there.
    const FamilyCase kCases[] = {
        // Windows' own packages: Microsoft.WindowsCalculator_8wekyb3d8bbwe.
        Identity(L"Microsoft.WindowsCalculator",
                 L"CN=Microsoft Corporation, O=Microsoft Corporation, L=Redmond, S=Washington, C=US")
            .GivesFamily(L"Microsoft.WindowsCalculator_8wekyb3d8bbwe"),
        Identity(L"KestraneSoftware.Lorvane.ShellMenu", kTestPublisher).GivesFamily(kTestFamilyName),
        // UTF-16 code units beyond ASCII are hashed as they are.
        Identity(L"X", L"CN=\u00DCn\u00EFcode & \"Quoted\", C=DE").GivesFamily(L"X_ah0k8a3wdyj40"),
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.family, PackageFamilyName(test.name, test.publisher)) << ToUtf8(test.publisher);
}

TEST(PackageFamilyName, SpellsTheHashFiveBitsACharacter)
{
    // The 8 bytes are 64 bits, and 13 characters of 5 bits take 65, so one 0 bit is added at the
    // end. All ones therefore give twelve groups of 11111, each z, and a last group of 11110,
    // which is y.
    const uint8_t zeros[8] = {};
    const uint8_t ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The last character takes the lowest four bits and the 0 bit after them.
    const uint8_t lowest[8] = {0, 0, 0, 0, 0, 0, 0, 0x01};
    EXPECT_EQ(L"0000000000000", PublisherIdFromHash(zeros));
    EXPECT_EQ(L"zzzzzzzzzzzzy", PublisherIdFromHash(ones));
    // The last four bits are 0001; with the 0 bit after them they read 00010, which is 2. Padding
    // in front instead would give 00001 and end in 1.
    EXPECT_EQ(L"0000000000002", PublisherIdFromHash(lowest));
}

TEST(ZipEntry, FindsTheManifestInEachLayout)
{
    // The manifest also lies beside the packages as a file of its own, so the bytes read out of
    // each archive are compared with it and not with a copy written here.
    const std::string expected = ReadFixture(L"AppxManifest.xml");
    for (const wchar_t* package : {L"zip64.msix", L"stored.msix", L"deflated-plain.msix"})
    {
        const std::string archive = ReadFixture(package);
        std::vector<ZipEntry> entries;
        // These are assertions that end the test, because entries[1] below is read without a
        // further check and would lie outside the vector if the directory gave fewer than two
        // entries.
        ASSERT_EQ(ZipRead::Read, ReadZipDirectory(archive, entries)) << ToUtf8(package);
        ASSERT_EQ(2u, entries.size()) << ToUtf8(package);
        EXPECT_EQ("AppxManifest.xml", entries[1].name) << ToUtf8(package);
        std::string manifest;
        EXPECT_EQ(ZipRead::Read, ReadZipEntry(archive, entries[1], 1 << 20, manifest)) << ToUtf8(package);
        // Compared inside EXPECT_TRUE, so that a difference prints the package's name and not two
        // whole manifests.
        EXPECT_TRUE(manifest == expected) << ToUtf8(package);
    }
}

// A path relative to the external location, and whether it names something inside it.
struct PathCase
{
    const wchar_t* path;
    bool inside;
};

PathCase Inside(const wchar_t* path)
{
    return {path, true};
}

PathCase Outside(const wchar_t* path)
{
    return {path, false};
}

TEST(StaysInFolder, RefusesEveryWayOutOfTheExternalLocation)
{
    const PathCase kCases[] = {
        Inside(L"x64\\LVShellExt.dll"),
        Inside(L"x64/LVShellExt.dll"),
        Inside(L".\\x64\\.\\LVShellExt.dll"),
        Inside(L"x64\\..LVShellExt..dll"),
        Outside(L"..\\..\\..\\windows\\system32\\kernel32.dll"),
        Outside(L"x64\\..\\..\\LVShellExt.dll"),
        Outside(L"x64/../../LVShellExt.dll"),
        Outside(L"x64\\.. \\LVShellExt.dll"),
        Outside(L"x64\\...\\LVShellExt.dll"),
        Outside(L".."),
        Outside(L"C:\\Windows\\LVShellExt.dll"),
        Outside(L"C:LVShellExt.dll"),
        Outside(L"x64\\LVShellExt.dll:stream"),
        Outside(L"\\Windows\\LVShellExt.dll"),
        Outside(L"/Windows/LVShellExt.dll"),
        Outside(L"\\\\server\\share\\LVShellExt.dll"),
        Outside(L"\\\\?\\C:\\LVShellExt.dll"),
        Outside(L""),
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.inside, StaysInFolder(test.path)) << ToUtf8(test.path);
}

// The package as the release packs and signs it, and packages that a stricter or a
// slower reader would refuse: the manifest's name in other letter case, as a package
// compares part names; a data descriptor after the data; 4 MiB of empty deflate blocks.
TEST(PackageManifest, ReadsTheIdentityAndTheDll)
{
    // One set of expected values serves the four files, so each of them has to carry the same
    // identity, version and class path.
    for (const wchar_t* file : {L"Lorvane.msix", L"lower-case.msix", L"descriptor.msix", L"empty-blocks-4mib.msix"})
    {
        // Made anew for each file, so that no value read from an earlier package can satisfy the
        // checks of a later one.
        PackageManifest manifest;
        std::wstring problem;
        ASSERT_TRUE(ReadPackageManifest(FixturePath(file), manifest, problem))
            << ToUtf8(file) << ": " << ToUtf8(problem);
        EXPECT_EQ(L"KestraneSoftware.Lorvane.ShellMenu", manifest.name) << ToUtf8(file);
        EXPECT_EQ(kTestPublisher, manifest.publisher) << ToUtf8(file);
        // Adjacent literals join into one, and the L of the empty literal makes the whole wide
        // even where the macro's text is narrow.
        EXPECT_EQ(L"" LV_VERSION_TEXT, manifest.version) << ToUtf8(file);
        EXPECT_EQ(L"x64\\LVShellExt.dll", manifest.dllPath) << ToUtf8(file);
        EXPECT_EQ(kTestFamilyName, manifest.familyName) << ToUtf8(file);
    }
}

// A fixture package, and what reading its manifest says is wrong with it.
struct ProblemCase : CaseBuilder<ProblemCase>
{
    const wchar_t* file = L"";
    const wchar_t* problem = L"";

    ProblemCase& Says(const wchar_t* text) { return Set(&ProblemCase::problem, text); }
};

ProblemCase Package(const wchar_t* file)
{
    // Starts a case with the fixture's file name; Says adds the text that ReadPackageManifest has
    // to give for it.
    return ProblemCase{}.Set(&ProblemCase::file, file);
}

TEST(PackageManifest, SaysWhatIsWrongWithAFile)
{
    // The texts start with a verb and leave the file unnamed, so that a caller can put the name in
    // front. A cut-off archive reads the same as a file that is no zip. Size is limited twice:
    // too-large.msix fails on the manifest itself, empty-blocks-64mib.msix on its compressed data,
    // while the 4 MiB of empty blocks in the test above still pass.
    const ProblemCase kCases[] = {
        Package(L"missing.msix").Says(L"cannot be opened"),
        Package(L"not-a-zip.msix").Says(L"is not a zip archive, as an .msix package is"),
        Package(L"truncated.msix").Says(L"is not a zip archive, as an .msix package is"),
        Package(L"no-manifest.msix").Says(L"holds no AppxManifest.xml"),
        Package(L"not-xml.msix").Says(L"holds an AppxManifest.xml that is not well-formed XML"),
        Package(L"unsupported-method.msix").Says(L"holds its AppxManifest.xml compressed in a way other than deflate"),
        Package(L"crc-wrong.msix").Says(L"holds an AppxManifest.xml whose CRC-32 does not match its contents"),
        // The first of two would name another identity.
        Package(L"two-manifests.msix").Says(L"holds two parts named AppxManifest.xml"),
        Package(L"case-twins.msix")
            .Says(L"holds the parts AppxManifest.xml and appxmanifest.xml, whose names differ only in letter case"),
        Package(L"escaping-path.msix")
            .Says(L"has a manifest whose COM class Path ..\\..\\..\\windows\\system32\\kernel32.dll leaves the "
                  L"external location"),
        Package(L"second-class-escapes.msix")
            .Says(L"has a manifest whose COM class Path C:\\Windows\\evil.dll leaves the external location"),
        Package(L"no-class-path.msix").Says(L"has a manifest without a COM class Path"),
        Package(L"local-name-differs.msix").Says(L"holds an AppxManifest.xml whose local header names another part"),
        Package(L"local-size-differs.msix")
            .Says(L"holds an AppxManifest.xml whose local header gives another method, CRC-32 or size than the "
                  L"directory"),
        Package(L"descriptor-differs.msix")
            .Says(L"holds an AppxManifest.xml whose local header gives another method, CRC-32 or size than the "
                  L"directory"),
        Package(L"size-differs.msix").Says(L"holds an AppxManifest.xml whose data is not as long as its headers say"),
        Package(L"stored-size-differs.msix")
            .Says(L"holds an AppxManifest.xml whose data is not as long as its headers say"),
        Package(L"damaged-deflate.msix").Says(L"holds an AppxManifest.xml whose deflate data is damaged"),
        Package(L"too-large.msix").Says(L"holds an AppxManifest.xml larger than 4 MiB"),
        Package(L"empty-blocks-64mib.msix")
            .Says(L"holds an AppxManifest.xml whose compressed data is larger than 4 MiB"),
    };
    for (const auto& test : kCases)
    {
        PackageManifest manifest;
        std::wstring problem;
        EXPECT_FALSE(ReadPackageManifest(FixturePath(test.file), manifest, problem)) << ToUtf8(test.file);
        // The whole text is compared, so a reworded message has to be changed here too.
        EXPECT_EQ(test.problem, problem) << ToUtf8(test.file);
    }
}
}
