// Which right-clicks the Windows 11 entry must not read from Explorer's thread: every
// drive type for the items and for each place of the definition file. The system's
// drive types are stood in for: Wine reports no CD drive for a folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shellhost/ShellFolders.h"
#include "support/Sandbox.h"
#include "win/SlowPaths.h"
#include "windows11/Windows11Menu.h"

namespace
{
// The system's facts, but for the drive types of the roots named.
class DriveTypeFacts : public PathFacts
{
public:
    explicit DriveTypeFacts(std::map<std::wstring, UINT> types) : types_(std::move(types)) {}

    UINT DriveType(const std::wstring& root) override
    {
        ++asked[root];
        const auto type = types_.find(root);
        return type == types_.end() ? PathFacts::DriveType(root) : type->second;
    }

    // How often each root was asked about.
    std::map<std::wstring, int> asked;

private:
    std::map<std::wstring, UINT> types_;
};

// Each kind of drive, as the item's or each definition place's: only a fixed drive
// and a RAM disk are read from Explorer's thread.
TEST(SlowDrive, EveryDriveTypeForTheItemsAndEachDefinitionPlace)
{
    const Sandbox sandbox;
    const std::wstring local = sandbox.Folder().AddFile(L"a.txt", "content");
    struct DriveCase
    {
        const char* description;
        UINT type;
        bool slow;
    };
    const auto slow = [](const char* description, UINT type) { return DriveCase{description, type, true}; };
    const auto readable = [](const char* description, UINT type) { return DriveCase{description, type, false}; };
    const DriveCase types[] = {
        slow("unknown", DRIVE_UNKNOWN),      slow("no root directory", DRIVE_NO_ROOT_DIR),
        slow("removable", DRIVE_REMOVABLE),  readable("fixed", DRIVE_FIXED),
        slow("remote", DRIVE_REMOTE),        slow("CD or DVD", DRIVE_CDROM),
        readable("RAM disk", DRIVE_RAMDISK),
    };
    // A place put on D:, and the items selected.
    struct PlaceCase
    {
        const char* description;
        std::function<std::vector<std::wstring>(Sandbox&)> onDriveD;
    };
    const auto onDriveD = [](const char* description, std::function<std::vector<std::wstring>(Sandbox&)> put) {
        return PlaceCase{description, std::move(put)};
    };
    const PlaceCase places[] = {
        onDriveD("the items",
                 [&](Sandbox&) {
                     return std::vector<std::wstring>{local, L"D:\\Photos\\a.jpg", L"d:\\Photos\\b.jpg"};
                 }),
        onDriveD("the roaming folder",
                 [&](Sandbox&) {
                     EXPECT_EQ(ERROR_SUCCESS, WriteShellFolder(L"AppData", L"D:\\Users\\lorvane\\AppData\\Roaming"));
                     return std::vector<std::wstring>{local};
                 }),
        onDriveD("the local folder",
                 [&](Sandbox&) {
                     EXPECT_EQ(ERROR_SUCCESS,
                               WriteShellFolder(L"Local AppData", L"D:\\Users\\lorvane\\AppData\\Local"));
                     return std::vector<std::wstring>{local};
                 }),
        onDriveD("the installation directory",
                 [&](Sandbox& world) {
                     world.SetInstallLocation(L"D:\\Program Files\\Lorvane");
                     return std::vector<std::wstring>{local};
                 }),
    };
    for (const auto& type : types)
    {
        for (const auto& place : places)
        {
            SCOPED_TRACE(std::string(type.description) + " drive: " + place.description);
            Sandbox world;
            const std::vector<std::wstring> paths = place.onDriveD(world);
            DriveTypeFacts facts({{L"D:\\", type.type}});
            DefinitionPlaces definitionPlaces;
            EXPECT_EQ(type.slow, MenuMayWaitOnSlowDrive(paths, definitionPlaces, facts));
            EXPECT_EQ(1, facts.asked[L"D:\\"]) << "each drive is asked about once";
        }
    }
}
}
