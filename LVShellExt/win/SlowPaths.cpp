#include "win/SlowPaths.h"

#include <winioctl.h>

#include <cstring>
#include <string_view>

#include "win/FullPath.h"
#include "win/Text.h"
#include "win/WholePath.h"
#include "win/Win32Handles.h"

namespace
{
// As many links as the system itself follows in one path.
constexpr int kMostLinksFollowed = 63;

// Where the reparse data's own part begins: after the tag, its length and a reserved word.
constexpr size_t kReparseHeaderSize = 8;

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view start) noexcept
{
    return text.size() >= start.size() && EqualsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

bool IsAsciiLetter(wchar_t c) noexcept
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The root of a drive-letter or volume path, as GetDriveTypeW takes it, and where the
// folders below it begin; false for a UNC path and for forms that are neither. A
// drive-letter path loses its long-path prefix, as the same folders' plain names.
bool SplitRoot(std::wstring& path, std::wstring& root, size_t& partsAt)
{
    const bool prefixed = StartsWithIgnoringCase(path, L"\\\\?\\") || StartsWithIgnoringCase(path, L"\\\\.\\");
    if (!prefixed && StartsWithIgnoringCase(path, L"\\\\"))
        return false;
    const size_t start = prefixed ? 4 : 0;
    const std::wstring_view rest = std::wstring_view(path).substr(start);
    if (rest.size() >= 3 && IsAsciiLetter(rest[0]) && rest[1] == L':' && rest[2] == L'\\')
    {
        root = {rest[0], L':', L'\\'};
        path.erase(0, start);
        partsAt = 3;
        return true;
    }
    if (!prefixed || !StartsWithIgnoringCase(rest, L"Volume{"))
        return false;
    const size_t end = path.find(L'\\', start);
    if (end == std::wstring::npos)
        return false;
    root = path.substr(0, end + 1);
    partsAt = end + 1;
    return true;
}

// Whether a drive of this type (GetDriveTypeW) may keep a reader waiting.
bool IsSlowDriveType(UINT driveType) noexcept
{
    return driveType != DRIVE_FIXED && driveType != DRIVE_RAMDISK;
}

template <class T>
T ReadAt(const BYTE* bytes, size_t offset) noexcept
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}
}

UINT PathFacts::DriveType(const std::wstring& root)
{
    return ::GetDriveTypeW(root.c_str());
}

DWORD PathFacts::Attributes(const std::wstring& path)
{
    return ::GetFileAttributesW(ExtendedLengthPath(path).c_str());
}

bool PathFacts::ReadReparsePoint(const std::wstring& path, ReparsePoint& point)
{
    // The reparse point itself, opened with no access to what it holds or leads to.
    const FileHandle link(::CreateFileW(ExtendedLengthPath(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!link)
        return false;
    std::vector<BYTE> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD size = 0;
    if (!::DeviceIoControl(link.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                           static_cast<DWORD>(data.size()), &size, nullptr))
        return false;
    return ParseReparseData(data.data(), size, point);
}

bool SlowPathTest::AttributesMayBeSlow(const std::wstring& path)
{
    return MayBeSlow(path, false, 0);
}

bool SlowPathTest::ContentMayBeSlow(const std::wstring& path)
{
    return MayBeSlow(path, true, 0);
}

// Reads the folders on the way from the root down, each a folder of a drive already
// known to be fixed; a link's target is judged as a path of its own.
bool SlowPathTest::MayBeSlow(std::wstring path, bool throughLastPart, int linksFollowed)
{
    std::wstring root;
    size_t start = 0;
    if (!SplitRoot(path, root, start) || DriveIsSlow(root))
        return true;
    while (start < path.size())
    {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
        {
            if (!throughLastPart)
                return false;
            end = path.size();
        }
        if (end == start)
        {
            ++start;
            continue;
        }
        const std::wstring folder = path.substr(0, end);
        start = end + 1;
        auto known = folders_.find(folder);
        if (known == folders_.end())
            known = folders_.emplace(folder, ReadFolder(folder)).first;
        switch (known->second.kind)
        {
        case FolderRead::Kind::Plain:
            continue;
        case FolderRead::Kind::Missing:
            return false;
        case FolderRead::Kind::Slow:
            return true;
        case FolderRead::Kind::Link:
            break;
        }
        if (linksFollowed == kMostLinksFollowed)
            return true;
        const std::wstring& target = known->second.target;
        const std::wstring below = start < path.size() ? path.substr(start) : std::wstring();
        return MayBeSlow(below.empty() ? target : JoinedPath(target, below), throughLastPart, linksFollowed + 1);
    }
    return false;
}

SlowPathTest::FolderRead SlowPathTest::ReadFolder(const std::wstring& folder)
{
    const DWORD attributes = facts_.Attributes(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {FolderRead::Kind::Missing, {}};
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return {FolderRead::Kind::Plain, {}};
    ReparsePoint point;
    if (!facts_.ReadReparsePoint(folder, point))
        return {FolderRead::Kind::Slow, {}};
    // Others, such as a cloud file's placeholder, keep the path where it is.
    if (!IsReparseTagNameSurrogate(point.tag))
        return {FolderRead::Kind::Plain, {}};
    std::wstring target = LinkTargetPath(folder, point);
    if (target.empty())
        return {FolderRead::Kind::Slow, {}};
    return {FolderRead::Kind::Link, std::move(target)};
}

bool SlowPathTest::DriveIsSlow(const std::wstring& root)
{
    for (const auto& [asked, slow] : drives_)
    {
        if (EqualsIgnoringAsciiCase(asked, root))
            return slow;
    }
    const bool slow = IsSlowDriveType(facts_.DriveType(root));
    drives_.emplace_back(root, slow);
    return slow;
}

bool ParseReparseData(const void* data, size_t size, ReparsePoint& point)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    if (size < kReparseHeaderSize)
        return false;
    const auto length = ReadAt<USHORT>(bytes, 4);
    if (kReparseHeaderSize + length > size)
        return false;
    point = ReparsePoint{};
    point.tag = ReadAt<ULONG>(bytes, 0);
    const bool symbolicLink = point.tag == IO_REPARSE_TAG_SYMLINK;
    if (!symbolicLink && point.tag != IO_REPARSE_TAG_MOUNT_POINT)
        return true;

    // Both give their substitute name's offset and length, in bytes into the names
    // that follow, then the print name's; a symbolic link's flags come next.
    const BYTE* own = bytes + kReparseHeaderSize;
    const size_t namesAt = symbolicLink ? 12 : 8;
    if (length < namesAt)
        return false;
    const auto offset = ReadAt<USHORT>(own, 0);
    const auto nameLength = ReadAt<USHORT>(own, 2);
    if (offset % 2 != 0 || nameLength % 2 != 0 || namesAt + offset + nameLength > length)
        return false;
    point.relative = symbolicLink && (ReadAt<ULONG>(own, 8) & SYMLINK_FLAG_RELATIVE) != 0;
    point.target.resize(nameLength / sizeof(wchar_t));
    std::memcpy(&point.target[0], own + namesAt + offset, nameLength);
    return true;
}

std::wstring LinkTargetPath(const std::wstring& link, const ReparsePoint& point)
{
    if (point.target.empty())
        return {};
    if (point.relative)
    {
        const size_t folderEnd = link.find_last_of(L'\\');
        return folderEnd == std::wstring::npos ? std::wstring()
                                               : FullPath(JoinedPath(link.substr(0, folderEnd + 1), point.target));
    }
    // The object manager's names of drives, shares and volumes.
    const std::wstring_view target(point.target);
    if (!StartsWithIgnoringCase(target, L"\\??\\"))
        return {};
    const std::wstring_view name = target.substr(4);
    if (StartsWithIgnoringCase(name, L"UNC\\"))
        return L"\\\\" + std::wstring(name.substr(4));
    if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == L':')
        return std::wstring(name);
    return L"\\\\?\\" + std::wstring(name);
}
