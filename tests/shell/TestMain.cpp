#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

// The shell drives handlers from a single-threaded apartment; so do the tests.
int wmain(int argc, wchar_t** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (FAILED(::OleInitialize(nullptr)))
        return 2;
    const int result = RUN_ALL_TESTS();
    ::OleUninitialize();
    return result;
}
