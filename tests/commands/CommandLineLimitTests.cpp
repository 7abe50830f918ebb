// How long a request to the application may be before it is refused.
#include <gtest/gtest.h>

#include <cstdint>

#include "commands/MainApplication.h"

namespace
{
TEST(CommandLineLimit, QuotedPathBlankParametersAndNullMustFit)
{
    struct Case
    {
        size_t path;
        size_t parameters;
        bool fits;
    };
    const Case cases[] = {
        {60, 32767 - 4 - 60, true},       // exactly the limit
        {60, 32767 - 4 - 60 + 1, false},  // one past it
        {259, 0, true},
        {0, 32763, true},
        {0, 32764, false},
        {SIZE_MAX, 10, false},  // sums that would wrap round
        {10, SIZE_MAX - 5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.path << " + " << c.parameters);
        EXPECT_EQ(c.fits, FitsCommandLine(c.path, c.parameters));
    }
}
}
