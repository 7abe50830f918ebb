#include "support/TestHost.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "support/MessageBoxWatcher.h"
#include "support/ProcessHeaps.h"
#include "win/Text.h"

namespace
{
// Far longer than any case that watches for its boxes lets one stay open.
constexpr DWORD kStrayBoxMilliseconds = 10000;

// Runs before the result printer at each case's end (listeners end in reverse
// order), so that what it adds counts for the case and shows in its report.
class HostChecks : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        boxes_ = std::make_unique<MessageBoxWatcher>(kStrayBoxMilliseconds);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { boxes_.reset(); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const SeenMessageBox& box : boxes_->TakeSeen())
            ADD_FAILURE() << "a message box that nothing watched for stayed open and was closed: \""
                          << ToUtf8(box.caption) << "\", \"" << ToUtf8(box.text) << "\"";
        EXPECT_TRUE(HeapsValid()) << "a heap of the process is corrupt after this case";
    }

    std::unique_ptr<MessageBoxWatcher> boxes_;
};
}

void PrepareTestHost()
{
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HostChecks);
}
