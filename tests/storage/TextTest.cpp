/*
 * Pins down the text helpers by tables of input and result, chiefly where the variants of a
 * comparison differ and where a field or a count ends.
 */
#include "storage/Text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace std::literals;

TEST(Text, ComparesWithoutRegardToCase)
{
    // The ASCII result is the difference of the first unequal bytes after lowering, with the end
    // as 0, so "abc" against "ab" gives 'c'. Lowering matters: '_' comes before 'a' but after 'A'.
    // Only the ANSI order folds 0xC9 with 0xE9, and both stop at a NUL.
    const struct {
        std::string_view a, b;
        int asciiDifference, ansiOrder;
    } cases[] = {
        {"abc", "ABC", 0, 0},         {"abc", "ab", 'c', 1},      {"abC", "ab", 'c', 1},
        {"ab", "abC", -'C', -1},      {"", "a", -'a', -1},        {"Zebra", "apple", 'z' - 'a', 1},
        {"_", "A", '_' - 'a', -1},    {"\xC9", "\xE9", -0x20, 0}, {"\xE9", "z", 0xE9 - 'z', 1},
        {"ab\0x"sv, "AB\0y"sv, 0, 0},
    };
    for (const auto& [a, b, asciiDifference, ansiOrder] : cases) {
        EXPECT_EQ(FarStrCmpI(a, b), asciiDifference) << a << ", " << b;
        EXPECT_EQ(StrCmpI(a, b), ansiOrder) << a << ", " << b;
    }
}

TEST(Text, ComparesNoMoreThanTheCount)
{
    EXPECT_EQ(FarStrNCmpI("Public", "PUBLICATION", 6), 0);
    EXPECT_EQ(FarStrNCmpI("Public", "PUBLICATION", 7), -1);
    EXPECT_EQ(FarStrNCmpIDiff("abx", "ABz", 2), 0);
    EXPECT_EQ(FarStrNCmpIDiff("abx", "ABz", 3), -2);
}

TEST(StripBlanks, TakesCommasOnlyWhenAsked)
{
    std::string text = " 1, 2 ,3 ";
    StripBlanks(text);
    EXPECT_EQ(text, "1,2,3");
    StripBlanks(text, Commas::Strip);
    EXPECT_EQ(text, "123");
}

TEST(CopyFieldN, StopsAtTheBelTheLimitOrTheEnd)
{
    // The limit leaves room for a terminator, so 3 yields two characters. The BEL is consumed with
    // its field, but limit 0 consumes nothing.
    const struct {
        std::string_view fields;
        std::size_t limit;
        std::string_view field, rest;
    } cases[] = {
        {"Smith\aJo", 20, "Smith", "Jo"},  {"Smith\aJo", 6, "Smith", "Jo"}, {"Smith\aJo", 3, "Sm", "th\aJo"},
        {"Smith\aJo", 0, "", "Smith\aJo"}, {"\aJo", 20, "", "Jo"},          {"Smith", 20, "Smith", ""},
    };
    // Copied, because CopyFieldN advances the view it is given.
    for (auto [fields, limit, field, rest] : cases) {
        EXPECT_EQ(CopyFieldN(fields, limit), field);
        EXPECT_EQ(fields, rest);
    }
}

TEST(Printf, HasNoLengthLimit)
{
    const std::string path(5000, 'p');
    EXPECT_EQ(Printf("%s-%02d", path.c_str(), 7), path + "-07");
}

}  // namespace
}  // namespace qv
