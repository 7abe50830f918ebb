// The number at the start of a min or max attribute.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "definitions/CountValue.h"

namespace
{
struct CountCase
{
    std::wstring text;
    int value;
};

TEST(CountValue, ScansTheLeadingNumber)
{
    const CountCase cases[] = {
        {L"3", 3},
        {L"  3", 3},
        {L"3 items", 3},
        {L"1.5", 1},
        {L"0x10", 0},
        {L"-2", -2},
        {L"+7", 7},
        {L"  -0", 0},
        {L"\t12", 12},
        {L" \t\n\v\f\r4", 4},
        {L"007", 7},
        {L"-1", -1},
        {L"12\x0663", 12},
    };
    for (const CountCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\"");
        EXPECT_EQ(c.value, ScanCountValue(c.text.c_str()));
    }
}

TEST(CountValue, NoDigitMeansNoBound)
{
    const wchar_t* const texts[] = {
        L"", L"   ", L"many", L"-", L"+", L"+-3", L"- 3", L"x3", L".5",
        // Only ASCII digits and the C locale's white space count.
        L"\x00A0" L"5", L"\x3000" L"5", L"\x2003" L"5", L"\xFF13", L"\x0663",
    };
    for (const wchar_t* text : texts)
    {
        SCOPED_TRACE(::testing::Message() << "\"" << text << "\"");
        EXPECT_EQ(-1, ScanCountValue(text));
    }
    EXPECT_EQ(-1, ScanCountValue(nullptr));
}

TEST(CountValue, ValuesBeyondTheRangeSaturate)
{
    const std::wstring thirtyDigits(30, L'9');
    const CountCase cases[] = {
        {L"2147483647", INT_MAX},
        {L"2147483648", INT_MAX},
        {L"-2147483647", -INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"-2147483649", INT_MIN},
        // Would wrap round to small numbers (1, -1) in 32 or 64 bits.
        {L"4294967297", INT_MAX},
        {L"4294967295", INT_MAX},
        {L"18446744073709551617", INT_MAX},
        {thirtyDigits, INT_MAX},
        {L"-" + thirtyDigits, INT_MIN},
        {L"+" + thirtyDigits + L" items", INT_MAX},
        // Leading zeros are not magnitude.
        {std::wstring(40, L'0') + L"5", 5},
    };
    for (const CountCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\"");
        EXPECT_EQ(c.value, ScanCountValue(c.text.c_str()));
    }
}
}
