// The About text's forms, and the box of a module without a version resource.
#include <windows.h>

#include <gtest/gtest.h>

#include "commands/AboutBox.h"
#include "support/Invocation.h"

namespace
{
TEST(AboutText, VersionIsMajorPointMinorInDecimal)
{
    struct Case
    {
        WORD major;
        WORD minor;
        const wchar_t* title;
    };
    for (Case c : {Case{2, 1, L"Lorvane Dynamic Shell Menu v2.1"}, Case{10, 0, L"Lorvane Dynamic Shell Menu v10.0"},
                   Case{65535, 65535, L"Lorvane Dynamic Shell Menu v65535.65535"}})
    {
        SCOPED_TRACE(c.title);
        const std::vector<std::wstring> lines = Lines(AboutText(c.major, c.minor));
        ASSERT_EQ(4u, lines.size());
        EXPECT_EQ(c.title, lines[0]);
        EXPECT_EQ(L"", lines[1]);
        EXPECT_EQ(Lines(AboutText())[2], lines[2]);
        EXPECT_EQ(Lines(AboutText())[3], lines[3]);
    }
}

// The test program carries no version resource: it is such a module.
TEST(AboutText, ModuleWithoutVersionShowsTheTitleAlone)
{
    WORD major = 7, minor = 7, build = 7, revision = 7;
    EXPECT_FALSE(ReadModuleVersion(major, minor, build, revision));
    EXPECT_EQ(7, major);

    MessageBoxWatcher watcher;
    ShowAboutBox(nullptr);
    const std::vector<SeenMessageBox> boxes = watcher.Stop();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"Lorvane Dynamic Shell Menu", boxes[0].caption);
    EXPECT_EQ(AboutText(), boxes[0].text);
    const std::vector<std::wstring> lines = Lines(boxes[0].text);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(L"Lorvane Dynamic Shell Menu", lines[0]);
    EXPECT_EQ(L"", lines[1]);
}
}
