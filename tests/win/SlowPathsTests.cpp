// Which paths may wait on a slow drive: links on the way that lead off the fixed
// drives, and the reparse data those are told by. The system's links are stood in
// for: Wine reports no link's target.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/CaseBuilder.h"
#include "win/SlowPaths.h"
#include "win/Text.h"

namespace
{
// Reparse data as the system hands it out: the header, then for a junction or
// symbolic link the substitute name's offset and length, the print name's, a link's
// flags, and both names.
std::vector<BYTE> ReparseBytes(ULONG tag, const std::wstring& substitute = L"", std::optional<ULONG> flags = {})
{
    std::vector<BYTE> bytes;
    auto put = [&bytes](const void* data, size_t size) {
        const auto* first = static_cast<const BYTE*>(data);
        for (size_t at = 0; at < size; ++at)
            bytes.push_back(first[at]);
    };
    const USHORT header[] = {0, 0};
    put(&tag, sizeof(tag));
    put(header, sizeof(header));
    if (tag == IO_REPARSE_TAG_MOUNT_POINT || tag == IO_REPARSE_TAG_SYMLINK)
    {
        const std::wstring print = substitute.size() > 4 ? substitute.substr(4) : substitute;
        const USHORT substituteBytes = static_cast<USHORT>(substitute.size() * sizeof(wchar_t));
        const USHORT printBytes = static_cast<USHORT>(print.size() * sizeof(wchar_t));
        const USHORT names[] = {0, substituteBytes, substituteBytes, printBytes};
        put(names, sizeof(names));
        if (flags)
            put(&*flags, sizeof(*flags));
        put(substitute.data(), substituteBytes);
        put(print.data(), printBytes);
    }
    else
        bytes.resize(bytes.size() + 16, 0x5A);
    const USHORT length = static_cast<USHORT>(bytes.size() - 8);
    std::memcpy(&bytes[4], &length, sizeof(length));
    return bytes;
}

TEST(ReparseData, TellsWhereALinkLeads)
{
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* description) : description(description) {}
        Case& Bytes(std::vector<BYTE> value) { return Set(&Case::bytes, std::move(value)); }
        Case& Link(std::wstring value) { return Set(&Case::link, std::move(value)); }
        Case& NotWhole() { return Set(&Case::whole, false); }
        Case& Tag(ULONG value) { return Set(&Case::tag, value); }
        Case& Target(std::wstring value) { return Set(&Case::target, std::move(value)); }

        const char* description;
        std::vector<BYTE> bytes;
        std::wstring link;
        bool whole = true;
        ULONG tag = 0;
        std::wstring target; // where the link leads; empty where it names no path
    };
    const Case cases[] = {
        Case("a junction to another drive")
            .Bytes(ReparseBytes(IO_REPARSE_TAG_MOUNT_POINT, L"\\??\\D:\\Photos"))
            .Link(L"C:\\Photos")
            .Tag(IO_REPARSE_TAG_MOUNT_POINT)
            .Target(L"D:\\Photos"),
        Case("a volume mounted in a folder")
            .Bytes(ReparseBytes(IO_REPARSE_TAG_MOUNT_POINT, L"\\??\\Volume{0d4b6a3e-1f2c-4a5b-8c9d-0e1f2a3b4c5d}\\"))
            .Link(L"C:\\Disc")
            .Tag(IO_REPARSE_TAG_MOUNT_POINT)
            .Target(L"\\\\?\\Volume{0d4b6a3e-1f2c-4a5b-8c9d-0e1f2a3b4c5d}\\"),
        Case("a symbolic link to a share")
            .Bytes(ReparseBytes(IO_REPARSE_TAG_SYMLINK, L"\\??\\UNC\\fileserver\\users", 0u))
            .Link(L"C:\\Users\\lorvane\\Share")
            .Tag(IO_REPARSE_TAG_SYMLINK)
            .Target(L"\\\\fileserver\\users"),
        Case("a relative symbolic link")
            .Bytes(ReparseBytes(IO_REPARSE_TAG_SYMLINK, L"..\\..\\Media\\Music", ULONG{SYMLINK_FLAG_RELATIVE}))
            .Link(L"C:\\Users\\lorvane\\Music")
            .Tag(IO_REPARSE_TAG_SYMLINK)
            .Target(L"C:\\Media\\Music"),
        Case("a device the file functions do not name")
            .Bytes(ReparseBytes(IO_REPARSE_TAG_SYMLINK, L"\\Device\\HarddiskVolume3\\Photos", 0u))
            .Link(L"C:\\Photos")
            .Tag(IO_REPARSE_TAG_SYMLINK),
        Case("a cloud file's placeholder")
            .Bytes(ReparseBytes(IO_REPARSE_TAG_CLOUD_6))
            .Link(L"C:\\Users\\lorvane\\OneDrive")
            .Tag(IO_REPARSE_TAG_CLOUD_6),
        Case("no header").Bytes(std::vector<BYTE>(7, 0)).Link(L"C:\\Photos").NotWhole(),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        ReparsePoint point;
        ASSERT_EQ(c.whole, ParseReparseData(c.bytes.data(), c.bytes.size(), point));
        if (!c.whole)
            continue;
        EXPECT_EQ(c.tag, point.tag);
        EXPECT_EQ(c.target, LinkTargetPath(c.link, point));
    }

    // Cut short anywhere, the data is not taken.
    const std::vector<BYTE> junction = ReparseBytes(IO_REPARSE_TAG_MOUNT_POINT, L"\\??\\D:\\Photos");
    for (size_t size = 0; size < junction.size(); ++size)
    {
        ReparsePoint point;
        EXPECT_FALSE(ParseReparseData(junction.data(), size, point)) << size << " bytes";
    }
    // A name beyond the link's own data.
    std::vector<BYTE> beyond = junction;
    const USHORT pastTheEnd = 0x7FF0;
    std::memcpy(&beyond[8], &pastTheEnd, sizeof(pastTheEnd));
    ReparsePoint point;
    EXPECT_FALSE(ParseReparseData(beyond.data(), beyond.size(), point));
}

// Folders and the links among them, standing in for the system's: a path not named
// is a plain folder on a fixed drive.
class LinkFacts : public PathFacts
{
public:
    struct Link
    {
        std::vector<BYTE> data; // empty: the reparse point cannot be read
    };

    LinkFacts(std::map<std::wstring, Link> links, std::map<std::wstring, UINT> types)
        : links_(std::move(links)), types_(std::move(types))
    {
    }

    UINT DriveType(const std::wstring& root) override
    {
        const auto type = types_.find(root);
        return type == types_.end() ? DRIVE_FIXED : type->second;
    }
    DWORD Attributes(const std::wstring& path) override
    {
        ++read[path];
        return FILE_ATTRIBUTE_DIRECTORY | (Find(path) ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
    }
    bool ReadReparsePoint(const std::wstring& path, ReparsePoint& point) override
    {
        const Link* link = Find(path);
        return link && !link->data.empty() && ParseReparseData(link->data.data(), link->data.size(), point);
    }

    // How often each path's attributes were read.
    std::map<std::wstring, int> read;

private:
    const Link* Find(const std::wstring& path) const
    {
        for (const auto& [name, link] : links_)
        {
            if (EqualsIgnoringAsciiCase(name, path))
                return &link;
        }
        return nullptr;
    }

    std::map<std::wstring, Link> links_;
    std::map<std::wstring, UINT> types_;
};

LinkFacts::Link JunctionTo(const std::wstring& target)
{
    return {ReparseBytes(IO_REPARSE_TAG_MOUNT_POINT, L"\\??\\" + target)};
}

// A Windows Subsystem for Linux link: a name surrogate whose target the file functions do not follow.
constexpr ULONG kLinuxLink = 0xA000001D;

TEST(SlowLinks, APathThroughALinkIsJudgedWhereTheLinkLeads)
{
    const std::map<std::wstring, LinkFacts::Link> links = {
        {L"C:\\Data", JunctionTo(L"F:\\Data")},
        {L"C:\\Share", {ReparseBytes(IO_REPARSE_TAG_SYMLINK, L"\\??\\UNC\\fileserver\\users", 0u)}},
        {L"C:\\Disc", JunctionTo(L"E:\\")},
        {L"C:\\Card", JunctionTo(L"Volume{6f1c}\\")},
        {L"C:\\Users\\lorvane\\Music",
         {ReparseBytes(IO_REPARSE_TAG_SYMLINK, L"..\\..\\Media\\Music", ULONG{SYMLINK_FLAG_RELATIVE})}},
        {L"C:\\Media", JunctionTo(L"E:\\Media")},
        {L"C:\\Unreadable", {}},
        {L"C:\\OneDrive", {ReparseBytes(IO_REPARSE_TAG_CLOUD_6)}},
        {L"C:\\Linux", {ReparseBytes(kLinuxLink)}},
        {L"C:\\Loop", JunctionTo(L"C:\\Loop")},
        {L"F:\\Data\\Back", JunctionTo(L"C:\\Share")},
    };
    const std::map<std::wstring, UINT> types = {
        {L"E:\\", DRIVE_CDROM}, {L"\\\\?\\Volume{6f1c}\\", DRIVE_REMOVABLE}, {L"F:\\", DRIVE_FIXED}};
    struct Case
    {
        const char* description;
        std::wstring path;
        bool itemSlow;    // reading the item's attributes
        bool contentSlow; // reading what lies below the path
    };
    const auto readable = [](const char* description, std::wstring path) {
        return Case{description, std::move(path), false, false};
    };
    const auto slow = [](const char* description, std::wstring path) {
        return Case{description, std::move(path), true, true};
    };
    // The item itself is read at once; what lies below it may wait.
    const auto slowBelow = [](const char* description, std::wstring path) {
        return Case{description, std::move(path), false, true};
    };
    const Case cases[] = {
        readable("plain folders", L"C:\\Users\\lorvane\\a.txt"),
        readable("below a junction to another fixed drive", L"C:\\Data\\a.txt"),
        slow("below a symbolic link to a share", L"C:\\Share\\a.txt"),
        slow("below a junction to a CD drive", L"C:\\Disc\\a.txt"),
        slow("below a removable volume mounted in a folder", L"C:\\Card\\a.txt"),
        slow("below a relative link that leads to a junction to a CD drive", L"c:\\users\\lorvane\\music\\a.mp3"),
        slow("below a link on the other drive that leads back to a share", L"C:\\Data\\Back\\a.txt"),
        slow("below a link that cannot be read", L"C:\\Unreadable\\a.txt"),
        readable("below a cloud file's placeholder", L"C:\\OneDrive\\a.txt"),
        slow("below a link of a kind not known", L"C:\\Linux\\a.txt"),
        slow("below a link that leads to itself", L"C:\\Loop\\a.txt"),
        slowBelow("the link to a share itself", L"C:\\Share"),
        slow("the junction to a CD drive itself, with a backslash", L"C:\\Disc\\"),
        slow("a path of a form not known", L"Lorvane\\ShellMenu.xml"),
        slow("a drive's current folder", L"C:a.txt"),
        slow("long-path form below a junction to a CD drive", L"\\\\?\\C:\\Disc\\a.txt"),
        slow("a share in long-path form", L"\\\\?\\UNC\\fileserver\\users\\a.txt"),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        LinkFacts facts(links, types);
        SlowPathTest test(facts);
        EXPECT_EQ(c.itemSlow, test.AttributesMayBeSlow(c.path));
        EXPECT_EQ(c.contentSlow, test.ContentMayBeSlow(c.path));
    }

    // Items of one folder: each folder on the way is read once.
    LinkFacts facts(links, types);
    SlowPathTest test(facts);
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
        EXPECT_FALSE(test.AttributesMayBeSlow(std::wstring(L"C:\\Data\\Photos\\") + name));
    EXPECT_EQ((std::map<std::wstring, int>{{L"C:\\Data", 1}, {L"F:\\Data", 1}, {L"F:\\Data\\Photos", 1}}),
              facts.read);
}
}
