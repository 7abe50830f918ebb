// What lvmenu reads from a package file without Windows' help: the manifest inside the
// zip, inflated and checked, and the family name its identity gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Version.h"
#include "packageregistration/Fixtures.h"
#include "packageregistration/PackageFamilyName.h"
#include "packageregistration/PackageManifest.h"
#include "packageregistration/ZipEntry.h"
#include "support/PackageInstallation.h"
#include "win/Text.h"

namespace
{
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
    EXPECT_EQ(L"zzzzzzzzzzzzy", PublisherIdFromHash(ones));
    EXPECT_EQ(L"0000000000002", PublisherIdFromHash(lowest));
}

TEST(ZipEntry, FindsTheManifestInEachLayout)
{
    const std::string expected = ReadFixture(L"AppxManifest.xml");
    for (const wchar_t* package : {L"zip64.msix", L"stored.msix", L"deflated-plain.msix"})
    {
        const std::string archive = ReadFixture(package);
        std::vector<ZipEntry> entries;
        ASSERT_EQ(ZipRead::Read, ReadZipDirectory(archive, entries)) << ToUtf8(package);
        ASSERT_EQ(2u, entries.size()) << ToUtf8(package);
        EXPECT_EQ("AppxManifest.xml", entries[1].name) << ToUtf8(package);
        std::string manifest;
        EXPECT_EQ(ZipRead::Read, ReadZipEntry(archive, entries[1], 1 << 20, manifest)) << ToUtf8(package);
        EXPECT_TRUE(manifest == expected) << ToUtf8(package);
    }
}

TEST(StaysInFolder, RefusesEveryWayOutOfTheExternalLocation)
{
    const struct
    {
        const wchar_t* path;
        bool inside;
    } kCases[] = {
        {L"x64\\LVShellExt.dll", true},
        {L"x64/LVShellExt.dll", true},
        {L".\\x64\\.\\LVShellExt.dll", true},
        {L"x64\\..LVShellExt..dll", true},
        {L"..\\..\\..\\windows\\system32\\kernel32.dll", false},
        {L"x64\\..\\..\\LVShellExt.dll", false},
        {L"x64/../../LVShellExt.dll", false},
        {L"x64\\.. \\LVShellExt.dll", false},
        {L"x64\\...\\LVShellExt.dll", false},
        {L"..", false},
        {L"C:\\Windows\\LVShellExt.dll", false},
        {L"C:LVShellExt.dll", false},
        {L"x64\\LVShellExt.dll:stream", false},
        {L"\\Windows\\LVShellExt.dll", false},
        {L"/Windows/LVShellExt.dll", false},
        {L"\\\\server\\share\\LVShellExt.dll", false},
        {L"\\\\?\\C:\\LVShellExt.dll", false},
        {L"", false},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.inside, StaysInFolder(test.path)) << ToUtf8(test.path);
}

// The package as the release packs and signs it, and packages that a stricter or a
// slower reader would refuse: the manifest's name in other letter case, as a package
// compares part names; a data descriptor after the data; 4 MiB of empty deflate blocks.
TEST(PackageManifest, ReadsTheIdentityAndTheDll)
{
    for (const wchar_t* file : {L"Lorvane.msix", L"lower-case.msix", L"descriptor.msix", L"empty-blocks-4mib.msix"})
    {
        PackageManifest manifest;
        std::wstring problem;
        ASSERT_TRUE(ReadPackageManifest(FixturePath(file), manifest, problem))
            << ToUtf8(file) << ": " << ToUtf8(problem);
        EXPECT_EQ(L"KestraneSoftware.Lorvane.ShellMenu", manifest.name) << ToUtf8(file);
        EXPECT_EQ(kTestPublisher, manifest.publisher) << ToUtf8(file);
        EXPECT_EQ(L"" LV_VERSION_TEXT, manifest.version) << ToUtf8(file);
        EXPECT_EQ(L"x64\\LVShellExt.dll", manifest.dllPath) << ToUtf8(file);
        EXPECT_EQ(kTestFamilyName, manifest.familyName) << ToUtf8(file);
    }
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
        {L"unsupported-method.msix", L"holds its AppxManifest.xml compressed in a way other than deflate"},
        {L"crc-wrong.msix", L"holds an AppxManifest.xml whose CRC-32 does not match its contents"},
        // The first of two would name another identity.
        {L"two-manifests.msix", L"holds two parts named AppxManifest.xml"},
        {L"case-twins.msix",
         L"holds the parts AppxManifest.xml and appxmanifest.xml, whose names differ only in letter case"},
        {L"escaping-path.msix", L"has a manifest whose COM class Path ..\\..\\..\\windows\\system32\\kernel32.dll "
                                L"leaves the external location"},
        {L"second-class-escapes.msix",
         L"has a manifest whose COM class Path C:\\Windows\\evil.dll leaves the external location"},
        {L"no-class-path.msix", L"has a manifest without a COM class Path"},
        {L"local-name-differs.msix", L"holds an AppxManifest.xml whose local header names another part"},
        {L"local-size-differs.msix",
         L"holds an AppxManifest.xml whose local header gives another method, CRC-32 or size than the directory"},
        {L"descriptor-differs.msix",
         L"holds an AppxManifest.xml whose local header gives another method, CRC-32 or size than the directory"},
        {L"size-differs.msix", L"holds an AppxManifest.xml whose data is not as long as its headers say"},
        {L"stored-size-differs.msix", L"holds an AppxManifest.xml whose data is not as long as its headers say"},
        {L"damaged-deflate.msix", L"holds an AppxManifest.xml whose deflate data is damaged"},
        {L"too-large.msix", L"holds an AppxManifest.xml larger than 4 MiB"},
        {L"empty-blocks-64mib.msix", L"holds an AppxManifest.xml whose compressed data is larger than 4 MiB"},
    };
    for (const auto& test : kCases)
    {
        PackageManifest manifest;
        std::wstring problem;
        EXPECT_FALSE(ReadPackageManifest(FixturePath(test.file), manifest, problem)) << ToUtf8(test.file);
        EXPECT_EQ(test.problem, problem) << ToUtf8(test.file);
    }
}
}
