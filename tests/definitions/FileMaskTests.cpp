// Wildcard masks against file-name parts.
#include <string>

#include <gtest/gtest.h>

#include "definitions/FileMask.h"

namespace
{
struct MaskCase
{
    std::wstring mask;
    std::wstring name;
    bool matches;
};

void ExpectAll(const MaskCase* begin, const MaskCase* end)
{
    for (const MaskCase* c = begin; c != end; ++c)
    {
        SCOPED_TRACE(::testing::Message() << "mask \"" << c->mask << "\", name \"" << c->name << "\"");
        EXPECT_EQ(c->matches, MatchFileMask(c->mask.c_str(), c->name.c_str()));
    }
}

template <size_t N>
void ExpectAll(const MaskCase (&cases)[N])
{
    ExpectAll(cases, cases + N);
}

TEST(FileMask, WildcardsAndLiterals)
{
    const MaskCase cases[] = {
        {L"", L"", true},
        {L"", L"a", false},
        {L"*", L"", true},
        {L"***", L"", true},
        {L"*", L"anything at all.txt", true},
        {L"**", L"x", true},
        {L"?", L"", false},
        {L"?", L"a", true},
        {L"?", L".", true},
        {L"?", L"ab", false},
        {L"??", L"a", false},
        {L"?*", L"", false},
        {L"?*", L"a", true},
        {L"?*", L"abc", true},
        {L"*?", L"", false},
        {L"*?", L"z", true},
        {L"abc", L"abc", true},
        {L"abc", L"ab", false},
        {L"ab", L"abc", false},
        {L"a?c", L"a*c", true},
        {L"a\\b", L"a\\b", true},
        {L"[ab]", L"a", false},
        {L"[ab]", L"[ab]", true},
    };
    ExpectAll(cases);
}

TEST(FileMask, DotHasNoSpecialMeaning)
{
    const MaskCase cases[] = {
        {L"*.*", L"report.txt", true},
        {L"*.*", L"README", false},
        {L"*.*", L".", true},
        {L"*.*", L"trailing.", true},
        {L"*.*", L".profile", true},
        {L"*.*", L"", false},
        {L"*.txt", L"a.txt.bak", false},
        {L"*.bak", L"a.txt.bak", true},
        {L"*.", L"README", false},
    };
    ExpectAll(cases);
}

TEST(FileMask, CodeUnitsAreComparedExactly)
{
    const std::wstring clef = L"\xD834\xDD1E"; // one character outside the basic plane: two code units
    const MaskCase cases[] = {
        {L"*.jpg", L"PHOTO.JPG", false},
        {L"*.JPG", L"PHOTO.JPG", true},
        {L"*.jpg", L"photo.jpg", true},
        {L"\x00E9t\x00E9", L"\x00C9T\x00C9", false},
        {L"\x00E9t\x00E9", L"\x00E9t\x00E9", true},
        {L"?", clef, false},
        {L"??", clef, true},
        {L"\xD834?", clef, true},
    };
    ExpectAll(cases);
}

TEST(FileMask, StarsTakeAsMuchAsTheRestNeeds)
{
    const MaskCase cases[] = {
        {L"*a", L"ab", false},
        {L"*a", L"aba", true},
        {L"a*b*c", L"axbyc", true},
        {L"a*b*c", L"abc", true},
        {L"a*b*c", L"acb", false},
        {L"a*b*c", L"abcbc", true},
        {L"a*b*c", L"abcb", false},
        // A retry must restart the mask at the latest star, not carry on from the mismatch.
        {L"*ab", L"aab", true},
        {L"*aab", L"aaab", true},
        {L"*abc", L"ababc", true},
        {L"*a?c", L"abac", false},
        {L"*a?c", L"xxabc", true},
        {L"a*a", L"a", false},
        {L"a*a", L"aa", true},
        {L"a*a", L"aXa", true},
        {L"*a*a", L"a", false},
        {L"a**b", L"ab", true},
        {L"*x*y*z", L"xxyyxxyy", false},
        {L"*x*y*z", L"xxyyxxyyz", true},
    };
    ExpectAll(cases);
}

TEST(FileMask, LongRunsOfStarsAgainstLongNames)
{
    const std::wstring stars(200, L'*');
    const std::wstring as(2000, L'a');
    const MaskCase cases[] = {
        {stars, as, true},
        {stars + L"b", as + L"b", true},
        {stars + L"b", as, false},
        {stars + L"a" + stars + L"b", as, false},
        {std::wstring(300, L'?'), as.substr(0, 300), true},
        {std::wstring(300, L'?'), as.substr(0, 299), false},
        {L"*" + as.substr(0, 50) + L"b", as + L"b", true},
    };
    ExpectAll(cases);
}

TEST(FileMask, DriveRootNameMatchesOnlyStarsOrNothing)
{
    const MaskCase cases[] = {
        {L"", L"", true}, {L"*", L"", true},       {L"**", L"", true},  {L"*.*", L"", false},
        {L"?", L"", false}, {L"C:", L"", false}, {L"*:", L"", false},
    };
    ExpectAll(cases);
}

TEST(FileMask, NullStringsReadAsEmpty)
{
    EXPECT_TRUE(MatchFileMask(nullptr, L""));
    EXPECT_FALSE(MatchFileMask(nullptr, L"a"));
    EXPECT_TRUE(MatchFileMask(L"*", nullptr));
    EXPECT_FALSE(MatchFileMask(L"?", nullptr));
    EXPECT_TRUE(MatchFileMask(nullptr, nullptr));
}
}
