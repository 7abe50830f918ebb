#pragma once

#include <string>
#include <vector>

// A fresh folder under the temporary directory, removed with all it holds.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }

    // Full path of a name inside the folder; nothing is created.
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

    // Creates a file (with its parent folders) holding these bytes; returns its full path.
    std::wstring AddFile(const std::wstring& name, const std::string& bytes = {}) const;
    std::wstring AddFolder(const std::wstring& name) const;

private:
    std::wstring path_;
};

// Creates every missing folder of a path.
void CreateFolders(const std::wstring& path);

// Creates or replaces a file (with its missing folders) holding these bytes.
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool PathExists(const std::wstring& path);
// The names in a folder, without "." and "..": for telling what a case left behind.
std::vector<std::wstring> FolderContents(const std::wstring& folder);
