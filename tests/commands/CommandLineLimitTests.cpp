// How long a request to the application may be before it is refused.
#include <gtest/gtest.h>

#include <cstdint>

#include "commands/MainApplication.h"
#include "support/CaseBuilder.h"

namespace
{
TEST(CommandLineLimit, QuotedPathBlankParametersAndNullMustFit)
{
    // The lengths of the application's path and of the parameters.
    struct Case : CaseBuilder<Case>
    {
        Case& Path(size_t value) { return Set(&Case::path, value); }
        Case& Parameters(size_t value) { return Set(&Case::parameters, value); }
        Case& Fits() { return Set(&Case::fits, true); }

        size_t path = 0;
        size_t parameters = 0;
        bool fits = false;
    };
    const Case cases[] = {
        Case().Path(60).Parameters(32767 - 4 - 60).Fits(), // exactly the limit
        Case().Path(60).Parameters(32767 - 4 - 60 + 1),    // one past it
        Case().Path(259).Parameters(0).Fits(),
        Case().Path(0).Parameters(32763).Fits(),
        Case().Path(0).Parameters(32764),
        Case().Path(SIZE_MAX).Parameters(10), // sums that would wrap round
        Case().Path(10).Parameters(SIZE_MAX - 5),
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.path << " + " << c.parameters);
        EXPECT_EQ(c.fits, FitsCommandLine(c.path, c.parameters));
    }
}
}
