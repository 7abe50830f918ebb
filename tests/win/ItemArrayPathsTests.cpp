// The Windows 11 selection named through each parent folder once gives, item for
// item, what GetDisplayName(SIGDN_FILESYSPATH) gives.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shellhost/DataObjects.h"
#include "shellhost/ShellItems.h"
#include "shellhost/TempFolder.h"
#include "win/ComPtr.h"
#include "win/ItemArrayPaths.h"
#include "win/Win32Handles.h"

namespace
{
using Paths = std::vector<std::optional<std::wstring>>;

// What the shell names, asked item by item.
Paths NamedOneByOne(IShellItemArray* items)
{
    Paths named;
    DWORD count = 0;
    EXPECT_EQ(S_OK, items->GetCount(&count));
    for (DWORD index = 0; index < count; ++index)
    {
        ComPtr<IShellItem> item;
        CoTaskMemString path;
        if (SUCCEEDED(items->GetItemAt(index, item.Put())) &&
            SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, path.Put())) && path)
            named.emplace_back(path.Get());
        else
            named.emplace_back();
    }
    return named;
}

// One selected item: an existing path, or a known folder of the shell's namespace.
struct Source
{
    std::wstring path;
    const KNOWNFOLDERID* known = nullptr;
};

Source Existing(std::wstring path)
{
    return {std::move(path), nullptr};
}

Source Known(const KNOWNFOLDERID& folder)
{
    return {L"", &folder};
}

ComPtr<IShellItemArray> ArrayOf(const std::vector<Source>& sources)
{
    std::vector<ItemIdList> owned;
    std::vector<PCIDLIST_ABSOLUTE> ids;
    for (const Source& source : sources)
    {
        ItemIdList id;
        const HRESULT made = source.known ? ::SHGetKnownFolderIDList(*source.known, 0, nullptr, id.Put())
                                          : ParseItem(source.path, id);
        EXPECT_EQ(S_OK, made) << "\"" << source.path << "\"";
        if (FAILED(made))
            return nullptr;
        ids.push_back(id.Get());
        owned.push_back(std::move(id));
    }
    ComPtr<IShellItemArray> array;
    EXPECT_EQ(S_OK, ::SHCreateShellItemArrayFromIDLists(static_cast<UINT>(ids.size()), ids.data(), array.Put()));
    return array;
}

// The longest file path below `folder`, up to MAX_PATH - 1 characters, that the
// shell parses.
std::wstring LongestParsedFile(const TempFolder& folder)
{
    const std::wstring deep = folder.AddFolder(std::wstring(100, L'd'));
    for (size_t length = MAX_PATH - 1; length > deep.size() + 1; --length)
    {
        const std::wstring path = deep + L"\\" + std::wstring(length - deep.size() - 5, L'n') + L".txt";
        WriteFileBytes(path, "x");
        ItemIdList id;
        if (SUCCEEDED(ParseItem(path, id)))
            return path;
    }
    return {};
}

TEST(ItemArrayPaths, EqualWhatSigdnFilesyspathNamesItemForItem)
{
    TempFolder folder;
    const std::wstring a1 = folder.AddFile(L"first\\a1.txt");
    const std::wstring a2 = folder.AddFile(L"first\\a2.JPG");
    const std::wstring a3 = folder.AddFile(L"first\\no extension");
    const std::wstring b1 = folder.AddFile(L"second\\b1.txt");
    const std::wstring docs = folder.AddFolder(L"first\\Docs");
    const std::wstring longest = LongestParsedFile(folder);
    ASSERT_FALSE(longest.empty());

    wchar_t systemRoot[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetSystemWindowsDirectoryW(systemRoot, MAX_PATH));
    const std::wstring drive = std::wstring(systemRoot, 3); // "C:\"

    struct Case
    {
        const char* what;
        std::vector<Source> items;
    };
    const auto selecting = [](const char* what, std::vector<Source> items) { return Case{what, std::move(items)}; };
    const Source thisPc = Known(FOLDERID_ComputerFolder);
    const Case cases[] = {
        selecting("files of one folder", {Existing(a1), Existing(a2), Existing(a3)}),
        selecting("folders and files", {Existing(docs), Existing(a1), Existing(folder.Path() + L"\\second")}),
        selecting("a drive root beside a file", {Existing(drive), Existing(a1), Existing(drive)}),
        selecting("the longest path the shell parses", {Existing(longest), Existing(a1)}),
        selecting("items of two folders, interleaved",
                  {Existing(a1), Existing(b1), Existing(a2), Existing(b1), Existing(a3)}),
        selecting("duplicates", {Existing(a1), Existing(a1), Existing(b1), Existing(a1)}),
        selecting("items without a path among files", {thisPc, Existing(a1), thisPc, Existing(drive)}),
        selecting("the desktop, the namespace's root", {Known(FOLDERID_Desktop), Existing(a1)}),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ComPtr<IShellItemArray> items = ArrayOf(c.items);
        ASSERT_TRUE(items);
        Paths paths;
        ASSERT_EQ(S_OK, ReadItemArrayPaths(items.Get(), paths));
        const Paths expected = NamedOneByOne(items.Get());
        ASSERT_EQ(c.items.size(), paths.size());
        ASSERT_EQ(expected.size(), paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
        {
            SCOPED_TRACE(::testing::Message() << "item " << i);
            EXPECT_EQ(expected[i], paths[i]);
            // The shell itself named these: an existing path as it was given, This PC with none.
            if (!c.items[i].known)
            {
                EXPECT_EQ(std::optional<std::wstring>(c.items[i].path), paths[i]);
            }
            else if (c.items[i].known == &FOLDERID_ComputerFolder)
            {
                EXPECT_FALSE(paths[i].has_value());
            }
        }
    }
}

TEST(ItemArrayPaths, ItemsWithoutAnIdListAreNamedByTheItem)
{
    // Items that answer SIGDN_FILESYSPATH alone, as a hand-made array's may: no id
    // list, so nothing to bind; their own names, however long, and none where they fail.
    const std::wstring deep = L"C:\\" + std::wstring(300, L'x') + L"\\file.txt";
    const Paths given = {std::wstring(L"C:\\data\\a.txt"), std::nullopt, deep, std::wstring(L"C:\\data\\a.txt")};
    Paths paths;
    ASSERT_EQ(S_OK, ReadItemArrayPaths(NamedItemSelection(given).Get(), paths));
    EXPECT_EQ(given, paths);
}

TEST(ItemArrayPaths, NoArrayIsRefused)
{
    Paths paths = {std::wstring(L"kept")};
    EXPECT_EQ(E_INVALIDARG, ReadItemArrayPaths(nullptr, paths));
    EXPECT_EQ(1u, paths.size());
}
}
