// Wildcard masks against file-name parts.
#include <string>
#include <utility>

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

// A row from named parts: Mask{L"*.txt"}.Matches(L"a.txt").
struct Mask
{
    std::wstring mask;

    MaskCase Matches(std::wstring name) const { return {mask, std::move(name), true}; }
    MaskCase DoesNotMatch(std::wstring name) const { return {mask, std::move(name), false}; }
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
        Mask{L""}.Matches(L""),
        Mask{L""}.DoesNotMatch(L"a"),
        Mask{L"*"}.Matches(L""),
        Mask{L"***"}.Matches(L""),
        Mask{L"*"}.Matches(L"anything at all.txt"),
        Mask{L"**"}.Matches(L"x"),
        Mask{L"?"}.DoesNotMatch(L""),
        Mask{L"?"}.Matches(L"a"),
        Mask{L"?"}.Matches(L"."),
        Mask{L"?"}.DoesNotMatch(L"ab"),
        Mask{L"??"}.DoesNotMatch(L"a"),
        Mask{L"?*"}.DoesNotMatch(L""),
        Mask{L"?*"}.Matches(L"a"),
        Mask{L"?*"}.Matches(L"abc"),
        Mask{L"*?"}.DoesNotMatch(L""),
        Mask{L"*?"}.Matches(L"z"),
        Mask{L"abc"}.Matches(L"abc"),
        Mask{L"abc"}.DoesNotMatch(L"ab"),
        Mask{L"ab"}.DoesNotMatch(L"abc"),
        Mask{L"a?c"}.Matches(L"a*c"),
        Mask{L"a\\b"}.Matches(L"a\\b"),
        Mask{L"[ab]"}.DoesNotMatch(L"a"),
        Mask{L"[ab]"}.Matches(L"[ab]"),
    };
    ExpectAll(cases);
}

TEST(FileMask, DotHasNoSpecialMeaning)
{
    const MaskCase cases[] = {
        Mask{L"*.*"}.Matches(L"report.txt"),
        Mask{L"*.*"}.DoesNotMatch(L"README"),
        Mask{L"*.*"}.Matches(L"."),
        Mask{L"*.*"}.Matches(L"trailing."),
        Mask{L"*.*"}.Matches(L".profile"),
        Mask{L"*.*"}.DoesNotMatch(L""),
        Mask{L"*.txt"}.DoesNotMatch(L"a.txt.bak"),
        Mask{L"*.bak"}.Matches(L"a.txt.bak"),
        Mask{L"*."}.DoesNotMatch(L"README"),
    };
    ExpectAll(cases);
}

TEST(FileMask, CodeUnitsAreComparedExactly)
{
    const std::wstring clef = L"\xD834\xDD1E"; // one character outside the basic plane: two code units
    const MaskCase cases[] = {
        Mask{L"*.jpg"}.DoesNotMatch(L"PHOTO.JPG"),
        Mask{L"*.JPG"}.Matches(L"PHOTO.JPG"),
        Mask{L"*.jpg"}.Matches(L"photo.jpg"),
        Mask{L"\x00E9t\x00E9"}.DoesNotMatch(L"\x00C9T\x00C9"),
        Mask{L"\x00E9t\x00E9"}.Matches(L"\x00E9t\x00E9"),
        Mask{L"?"}.DoesNotMatch(clef),
        Mask{L"??"}.Matches(clef),
        Mask{L"\xD834?"}.Matches(clef),
    };
    ExpectAll(cases);
}

TEST(FileMask, StarsTakeAsMuchAsTheRestNeeds)
{
    const MaskCase cases[] = {
        Mask{L"*a"}.DoesNotMatch(L"ab"),
        Mask{L"*a"}.Matches(L"aba"),
        Mask{L"a*b*c"}.Matches(L"axbyc"),
        Mask{L"a*b*c"}.Matches(L"abc"),
        Mask{L"a*b*c"}.DoesNotMatch(L"acb"),
        Mask{L"a*b*c"}.Matches(L"abcbc"),
        Mask{L"a*b*c"}.DoesNotMatch(L"abcb"),
        // A retry must restart the mask at the latest star, not carry on from the mismatch.
        Mask{L"*ab"}.Matches(L"aab"),
        Mask{L"*aab"}.Matches(L"aaab"),
        Mask{L"*abc"}.Matches(L"ababc"),
        Mask{L"*a?c"}.DoesNotMatch(L"abac"),
        Mask{L"*a?c"}.Matches(L"xxabc"),
        Mask{L"a*a"}.DoesNotMatch(L"a"),
        Mask{L"a*a"}.Matches(L"aa"),
        Mask{L"a*a"}.Matches(L"aXa"),
        Mask{L"*a*a"}.DoesNotMatch(L"a"),
        Mask{L"a**b"}.Matches(L"ab"),
        Mask{L"*x*y*z"}.DoesNotMatch(L"xxyyxxyy"),
        Mask{L"*x*y*z"}.Matches(L"xxyyxxyyz"),
    };
    ExpectAll(cases);
}

TEST(FileMask, LongRunsOfStarsAgainstLongNames)
{
    const std::wstring stars(200, L'*');
    const std::wstring as(2000, L'a');
    const MaskCase cases[] = {
        Mask{stars}.Matches(as),
        Mask{stars + L"b"}.Matches(as + L"b"),
        Mask{stars + L"b"}.DoesNotMatch(as),
        Mask{stars + L"a" + stars + L"b"}.DoesNotMatch(as),
        Mask{std::wstring(300, L'?')}.Matches(as.substr(0, 300)),
        Mask{std::wstring(300, L'?')}.DoesNotMatch(as.substr(0, 299)),
        Mask{L"*" + as.substr(0, 50) + L"b"}.Matches(as + L"b"),
    };
    ExpectAll(cases);
}

TEST(FileMask, DriveRootNameMatchesOnlyStarsOrNothing)
{
    const MaskCase cases[] = {
        Mask{L""}.Matches(L""),       Mask{L"*"}.Matches(L""),       Mask{L"**"}.Matches(L""),
        Mask{L"*.*"}.DoesNotMatch(L""), Mask{L"?"}.DoesNotMatch(L""), Mask{L"C:"}.DoesNotMatch(L""),
        Mask{L"*:"}.DoesNotMatch(L""),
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
