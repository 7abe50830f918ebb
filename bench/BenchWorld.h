#pragma once

#include <string>
#include <vector>

#include "shellhost/ShellFolders.h"
#include "shellhost/TempFolder.h"

// The benchmark's world in a temporary folder: the user's application-data folders
// point into it while the world lives (the handler then reads the roaming copy of
// ShellMenu.xml written here), and the selected files are created in it.
class BenchWorld
{
public:
    BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    bool Redirected() const;

    // Replaces the roaming ShellMenu.xml; returns its path.
    std::wstring WriteDefinition(const std::string& xml) const;

    // Full paths of `count` existing empty files named by SelectedFileName, in a
    // folder of their own; created on first use and kept. The typical selection's
    // folder holds nothing else: Wine's shell items take the longer to name a file the
    // more its folder holds, which the large selections would make the typical one's.
    std::vector<std::wstring> SelectedFiles(int count) { return selected_.Files(count); }
    std::vector<std::wstring> TypicalFiles(int count) { return typical_.Files(count); }

private:
    struct FileSet
    {
        std::wstring folder;
        int created = 0;

        std::vector<std::wstring> Files(int count);
    };

    TempFolder folder_;
    std::wstring roaming_;
    ShellFolderRedirect roamingRedirect_;
    ShellFolderRedirect localRedirect_;
    FileSet selected_;
    FileSet typical_;
};
