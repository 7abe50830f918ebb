// The temporary file list a script run hands to the application.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "commands/ScriptRequest.h"
#include "shellhost/TempFolder.h"
#include "support/CaseBuilder.h"
#include "support/EnvironmentOverride.h"
#include "win/FileBytes.h"

namespace
{
std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

TEST(FileList, HoldsEveryPathWithALineBreakInSelectionOrder)
{
    TempFolder folder;
    const SelectionList selection = {
        {folder.AddFile(L"b.txt")},
        {folder.AddFolder(L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1")},  // Greek
        {folder.AddFile(L"\x65E5\x672C\\\xD83D\xDE00.txt")},         // CJK and a surrogate pair
    };
    wchar_t path[MAX_PATH] = L"stale";
    ASSERT_EQ(FileListResult::Written, WriteFileList(selection, path));

    std::wstring expected;
    for (const SelectedItem& item : selection)
        expected += item.path + L"\r\n";
    EXPECT_EQ(Utf16Bytes(expected), ReadFileBytes(path));

    // It sits in the temporary directory and nobody holds it open any more.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(0, std::wstring(path).compare(0, ::lstrlenW(temp), temp));
    HANDLE exclusive = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, exclusive);
    ::CloseHandle(exclusive);
    ::DeleteFileW(path);
}

TEST(FileList, EmptySelectionGivesAnEmptyFile)
{
    wchar_t path[MAX_PATH] = {};
    ASSERT_EQ(FileListResult::Written, WriteFileList({}, path));
    EXPECT_TRUE(PathExists(path));
    EXPECT_EQ("", ReadFileBytes(path));
    ::DeleteFileW(path);
}

TEST(FileList, EveryListIsANewFile)
{
    const SelectionList selection = {{L"C:\\windows"}};
    wchar_t first[MAX_PATH] = {};
    wchar_t second[MAX_PATH] = {};
    ASSERT_EQ(FileListResult::Written, WriteFileList(selection, first));
    ASSERT_EQ(FileListResult::Written, WriteFileList(selection, second));
    EXPECT_STRNE(first, second);
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
    ::DeleteFileW(first);
    ::DeleteFileW(second);
}

TEST(FileList, UnusableTemporaryDirectoryMakesNoFile)
{
    TempFolder folder;
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const char* name) : name(name) {}
        Case& Directory(std::wstring value) { return Set(&Case::directory, std::move(value)); }
        Case& Expected(FileListResult value) { return Set(&Case::expected, value); }

        const char* name;
        std::wstring directory;
        FileListResult expected = FileListResult::Written;
    };
    const Case cases[] = {
        Case("longer than a path")
            .Directory(folder.Path() + L"\\" + std::wstring(300, L'd'))
            .Expected(FileListResult::NoTempDirectory),
        Case("missing").Directory(folder / L"missing").Expected(FileListResult::NoTempName),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnvironmentOverride temp(L"TMP", c.directory.c_str());
        wchar_t path[MAX_PATH] = L"stale";
        EXPECT_EQ(c.expected, WriteFileList({{L"C:\\windows"}}, path));
        EXPECT_STREQ(L"", path);
    }
}
}
