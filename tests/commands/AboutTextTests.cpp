// The About text's forms, and the box of a module without a version resource.
#include <windows.h>

#include <gtest/gtest.h>

#include "commands/AboutBox.h"
#include "support/CaseBuilder.h"
#include "support/Invocation.h"

namespace
{
TEST(AboutText, VersionIsMajorPointMinorInDecimal)
{
    // The title the version major.minor gives.
    struct Case : CaseBuilder<Case>
    {
        Case(WORD major, WORD minor) : major(major), minor(minor) {}
        Case& Title(const wchar_t* value) { return Set(&Case::title, value); }

        WORD major;
        WORD minor;
        const wchar_t* title = L"";
    };
    const auto version = [](WORD major, WORD minor) { return Case(major, minor); };
    const Case cases[] = {
        version(2, 1).Title(L"Lorvane Dynamic Shell Menu v2.1"),
        version(10, 0).Title(L"Lorvane Dynamic Shell Menu v10.0"),
        version(65535, 65535).Title(L"Lorvane Dynamic Shell Menu v65535.65535"),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        const std::vector<std::wstring> lines = CrLfLines(AboutText(c.major, c.minor));
        ASSERT_EQ(4u, lines.size());
        EXPECT_EQ(c.title, lines[0]);
        EXPECT_EQ(L"", lines[1]);
        EXPECT_EQ(CrLfLines(AboutText())[2], lines[2]);
        EXPECT_EQ(CrLfLines(AboutText())[3], lines[3]);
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
    const std::vector<std::wstring> lines = CrLfLines(boxes[0].text);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(L"Lorvane Dynamic Shell Menu", lines[0]);
    EXPECT_EQ(L"", lines[1]);
}
}
