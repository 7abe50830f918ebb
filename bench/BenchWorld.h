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
    // folder of their own; created on first use and kept.
    std::vector<std::wstring> SelectedFiles(int count);

private:
    TempFolder folder_;
    std::wstring roaming_;
    ShellFolderRedirect roamingRedirect_;
    ShellFolderRedirect localRedirect_;
    std::wstring filesFolder_;
    int filesCreated_ = 0;
};
