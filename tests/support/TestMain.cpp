#include <windows.h>

#include <gtest/gtest.h>

#include "support/TestHost.h"
#include "win/ComApartment.h"

// The shell drives handlers from a single-threaded apartment; so do the tests.
int wmain(int argc, wchar_t** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareTestHost();
    const ComApartment apartment(ComApartment::Kind::Ole);
    if (FAILED(apartment.Result()))
        return 2;
    return RUN_ALL_TESTS();
}
