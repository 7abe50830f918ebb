// The paths of a drop list, each read whole, however long.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shellhost/DataObjects.h"
#include "shellhost/WineDetection.h"
#include "win/DropListPaths.h"
#include "win/Win32Handles.h"

namespace
{
// A path of exactly `length` characters whose every position tells where it is, so
// that a cut or shifted copy differs from it.
std::wstring PathOfLength(size_t length)
{
    std::wstring path = L"C:\\";
    for (size_t i = path.size(); i < length; ++i)
        path += i % 50 == 49 ? L'\\' : static_cast<wchar_t>(L'a' + i % 26);
    return path;
}

// What ReadDropListPaths reads from a data object's drop list.
bool ReadPaths(IDataObject* data, std::vector<std::wstring>& paths)
{
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    StorageMedium medium;
    EXPECT_EQ(S_OK, data->GetData(&format, medium.Put()));
    medium.MarkFilled();
    const GlobalLockGuard lock(medium.Global());
    return ReadDropListPaths(static_cast<HDROP>(lock.Get()), paths);
}

TEST(DropListPaths, EveryPathWholeAroundTheBufferSizes)
{
    // Around MAX_PATH the first copy fills the buffer or just does not; beyond it
    // the buffer grows, up to the longest path the file functions take; shorter
    // paths after a longer one read from the grown buffer.
    const size_t lengths[] = {4,   MAX_PATH - 2, MAX_PATH - 1, MAX_PATH, MAX_PATH + 1, 1000,
                              MAX_PATH - 1, 12, 32767, MAX_PATH,     40,           MAX_PATH - 2};
    std::vector<std::wstring> given;
    for (size_t length : lengths)
        given.push_back(PathOfLength(length));
    given.push_back(given[1]); // the same path twice

    std::vector<std::wstring> paths;
    ASSERT_TRUE(ReadPaths(DropListSelection(given).Get(), paths));
    ASSERT_EQ(given.size(), paths.size());
    for (size_t i = 0; i < given.size(); ++i)
    {
        SCOPED_TRACE(::testing::Message() << "path " << i << ", " << given[i].size() << " characters");
        EXPECT_EQ(given[i].size(), paths[i].size());
        EXPECT_TRUE(given[i] == paths[i]);
    }
}

TEST(DropListPaths, EmptyListHoldsNoPath)
{
    std::vector<std::wstring> paths = {L"C:\\before"};
    const bool read = ReadPaths(DropListSelection({}).Get(), paths);
    // Wine counts one path in an empty list and then reads it as empty, which is left out.
    if (RunningUnderWine())
    {
        EXPECT_TRUE(read);
        EXPECT_TRUE(paths.empty());
    }
    else
    {
        EXPECT_FALSE(read);
        EXPECT_EQ(std::vector<std::wstring>{L"C:\\before"}, paths);
    }
}}
