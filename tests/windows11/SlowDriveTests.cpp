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
    const struct
    {
        const char* description;
        UINT type;
        bool slow;
    } types[] = {
        {"unknown", DRIVE_UNKNOWN, true},    {"no root directory", DRIVE_NO_ROOT_DIR, true},
        {"removable", DRIVE_REMOVABLE, true}, {"fixed", DRIVE_FIXED, false},
        {"remote", DRIVE_REMOTE, true},       {"CD or DVD", DRIVE_CDROM, true},
        {"RAM disk", DRIVE_RAMDISK, false},
    };
    const struct
    {
        const char* description;
        // Puts the place on D: and gives the items selected.
        std::function<std::vector<std::wstring>(Sandbox&)> onDriveD;
    } places[] = {
        {"the items",
         [&](Sandbox&) {
             return std::vector<std::wstring>{local, L"D:\\Photos\\a.jpg", L"d:\\Photos\\b.jpg"};
         }},
        {"the roaming folder",
         [&](Sandbox&) {
             EXPECT_EQ(ERROR_SUCCESS, WriteShellFolder(L"AppData", L"D:\\Users\\lorvane\\AppData\\Roaming"));
             return std::vector<std::wstring>{local};
         }},
        {"the local folder",
         [&](Sandbox&) {
             EXPECT_EQ(ERROR_SUCCESS, WriteShellFolder(L"Local AppData", L"D:\\Users\\lorvane\\AppData\\Local"));
             return std::vector<std::wstring>{local};
         }},
        {"the installation directory",
         [&](Sandbox& world) {
             world.SetInstallLocation(L"D:\\Program Files\\Lorvane");
             return std::vector<std::wstring>{local};
         }},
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
