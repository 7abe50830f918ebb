// A test program that fails on purpose, run by crash_fails_fast.sh: the first case
// leaves a message box open that nothing watches for, the second crashes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
TEST(FailingHost, BoxThatNothingWatchesForFailsTheCase)
{
    ::MessageBoxW(nullptr, L"Nothing watches for this box", L"Stray box", MB_OK);
}

TEST(FailingHost, CrashEndsTheProgram)
{
    std::printf("crashing now\n");
    std::fflush(stdout);
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}
}
