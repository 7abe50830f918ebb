#pragma once

#include <windows.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A reparse point's own data, as the system stores it beside the folder it stands
// in; reading it never opens what it leads to.
struct ReparsePoint
{
    ULONG tag = 0;
    // For a junction or a symbolic link, its substitute name: "\??\D:\Photos",
    // "\??\UNC\server\share", "\??\Volume{...}\", or for a relative link a path from
    // the link's own folder.
    std::wstring target;
    bool relative = false;
};

// The system's answers about a path, none of which opens what a link leads to. A
// test answers in its place.
class PathFacts
{
public:
    virtual ~PathFacts() = default;

    // GetDriveTypeW of a root, "D:\" or "\\?\Volume{...}\".
    virtual UINT DriveType(const std::wstring& root);
    // The path's own attributes, a link's rather than its target's;
    // INVALID_FILE_ATTRIBUTES when they cannot be read.
    virtual DWORD Attributes(const std::wstring& path);
    // The reparse point at the path; false when it cannot be read.
    virtual bool ReadReparsePoint(const std::wstring& path, ReparsePoint& point);
};

// Tells paths whose reading could wait on a slow drive from those on the local fixed
// drives, without touching any slow one: a UNC path; a drive that is neither fixed nor
// a RAM disk (a share, a CD or DVD, a removable drive, one of unknown type, a letter
// with no drive); a path of no form it knows; and a path through a junction or
// symbolic link that leads to any of those, or that cannot be read. Each drive is
// asked about once, and each folder on the way read once, however many paths share
// it: the system answers slowly under Wine.
class SlowPathTest
{
public:
    explicit SlowPathTest(PathFacts& facts) noexcept : facts_(facts) {}

    // Whether reading the item's own attributes could wait: its drive, or a link in a
    // folder above it.
    bool AttributesMayBeSlow(const std::wstring& path);
    // Whether reading what is in or below the path could wait: as above, or the path
    // itself is a link that leads off the fixed drives.
    bool ContentMayBeSlow(const std::wstring& path);

private:
    // What one folder on the way is.
    struct FolderRead
    {
        enum class Kind
        {
            Plain,   // no reparse point, or one that keeps the path where it is
            Missing, // nothing below it is read
            Slow,    // a link that cannot be read, or whose target has no form known
            Link,
        };
        Kind kind = Kind::Plain;
        std::wstring target; // where a link leads
    };

    bool MayBeSlow(std::wstring path, bool throughLastPart, int linksFollowed);
    bool DriveIsSlow(const std::wstring& root);
    FolderRead ReadFolder(const std::wstring& folder);

    PathFacts& facts_;
    // The roots asked about, and whether each is slow.
    std::vector<std::pair<std::wstring, bool>> drives_;
    // The folders read on the way.
    std::unordered_map<std::wstring, FolderRead> folders_;
};

// The reparse data FSCTL_GET_REPARSE_POINT hands out, read into `point`; false when
// the bytes are not whole.
bool ParseReparseData(const void* data, size_t size, ReparsePoint& point);

// The path a junction or symbolic link at `link` leads to, as the file functions take
// it; empty when its target has a form those do not name.
std::wstring LinkTargetPath(const std::wstring& link, const ReparsePoint& point);
