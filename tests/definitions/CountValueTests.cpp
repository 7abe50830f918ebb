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

// A row from named parts: Text{L"3 items"}.Reads(3).
struct Text
{
    std::wstring text;

    CountCase Reads(int value) const { return {text, value}; }
};

TEST(CountValue, ScansTheLeadingNumber)
{
    const CountCase cases[] = {
        Text{L"3"}.Reads(3),
        Text{L"  3"}.Reads(3),
        Text{L"3 items"}.Reads(3),
        Text{L"1.5"}.Reads(1),
        Text{L"0x10"}.Reads(0),
        Text{L"-2"}.Reads(-2),
        Text{L"+7"}.Reads(7),
        Text{L"  -0"}.Reads(0),
        Text{L"\t12"}.Reads(12),
        Text{L" \t\n\v\f\r4"}.Reads(4),
        Text{L"007"}.Reads(7),
        Text{L"-1"}.Reads(-1),
        Text{L"12\x0663"}.Reads(12),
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
        Text{L"2147483647"}.Reads(INT_MAX),
        Text{L"2147483648"}.Reads(INT_MAX),
        Text{L"-2147483647"}.Reads(-INT_MAX),
        Text{L"-2147483648"}.Reads(INT_MIN),
        Text{L"-2147483649"}.Reads(INT_MIN),
        // Would wrap round to small numbers (1, -1) in 32 or 64 bits.
        Text{L"4294967297"}.Reads(INT_MAX),
        Text{L"4294967295"}.Reads(INT_MAX),
        Text{L"18446744073709551617"}.Reads(INT_MAX),
        Text{thirtyDigits}.Reads(INT_MAX),
        Text{L"-" + thirtyDigits}.Reads(INT_MIN),
        Text{L"+" + thirtyDigits + L" items"}.Reads(INT_MAX),
        // Leading zeros are not magnitude.
        Text{std::wstring(40, L'0') + L"5"}.Reads(5),
    };
    for (const CountCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\"");
        EXPECT_EQ(c.value, ScanCountValue(c.text.c_str()));
    }
}
}
