#pragma once

#include <string>
#include <vector>

#include "shellhost/TempFolder.h"

// The benchmark's world in a temporary folder: the user's application-data folders
// point into it while the world lives (the handler then reads the roaming copy of
// ShellMenu.xml written here), and the selected files are created in it.
class BenchWorld
{
public:
    BenchWorld();
    ~BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    bool Redirected() const { return redirected_; }

    // Replaces the roaming ShellMenu.xml; returns its path.
    std::wstring WriteDefinition(const std::string& xml) const;

    // Full paths of `count` existing empty files named by SelectedFileName, in a
    // folder of their own; created on first use and kept.
    std::vector<std::wstring> SelectedFiles(int count);

private:
    struct SavedFolder
    {
        const wchar_t* name;
        bool present;
        std::wstring value;
    };

    TempFolder folder_;
    SavedFolder saved_[2];
    bool redirected_;
    std::wstring filesFolder_;
    int filesCreated_ = 0;
};
