/*
 * Tests the compiled text search in two ways: a table fixes the offsets for each match mode, and
 * random texts compare the unrestricted mode with std::string::find. The separators that decide
 * where a word begins and ends are checked byte by byte.
 */
#include "storage/TextPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace qv {
namespace {

using namespace std::literals;
using Offset = std::optional<std::size_t>;

TEST(TextPattern, FindsTheFirstMatchThatTheModeAllows)
{
    // 256 is one more than a single byte can count.
    const std::string longWord(256, 'w');
    const std::string longText = "x " + longWord;
    // In "sword words (word)" the offsets 1, 6 and 13 show the modes getting stricter. Byte 0xE9
    // counts as part of a word and is not folded with 0xC9. An empty pattern finds nothing.
    const struct {
        std::string_view pattern, text;
        Offset wholeWord, wordStart, anywhere;
    } cases[] = {
        {"word", "Words", {}, 0, 0},
        {"WORD", "sword", {}, {}, 1},
        {"word", "sword words (word)", 13, 6, 1},
        {"word", "a\0word\0"sv, 2, 2, 2},
        {"word", "\xE9word", {}, {}, 1},
        {"\xE9", "\xC9 \xE9", 2, 2, 2},
        {"word", "wor", {}, {}, {}},
        {"", "word", {}, {}, {}},
        {longWord, longText, 2, 2, 2},
    };
    for (const auto& [pattern, text, wholeWord, wordStart, anywhere] : cases) {
        const auto compiled = TTextPattern::Compile(pattern);
        EXPECT_EQ(compiled.Find(text, TextMatch::WholeWord), wholeWord) << text;
        EXPECT_EQ(compiled.Find(text, TextMatch::WordStart), wordStart) << text;
        EXPECT_EQ(compiled.Find(text, TextMatch::Anywhere), anywhere) << text;
    }
}

TEST(TextPattern, AgreesWithAPlainSearch)
{
    // Pairs that differ only in the case bit; and a blank is the padding behind a text with that bit set.
    constexpr std::string_view kAlphabet = "aAb @`";
    std::mt19937 random(1);
    const auto randomText = [&](std::size_t length) {
        std::string text(length, ' ');
        std::ranges::generate(text, [&] { return kAlphabet[random() % kAlphabet.size()]; });
        return text;
    };
    const auto lowered = [](std::string text) {
        std::ranges::replace(text, 'A', 'a');
        return text;
    };
    for (int round = 0; round < 20'000; ++round) {
        // At least one character, because find reports an empty pattern at 0.
        const std::string pattern = randomText(1 + random() % 4);
        const std::string text = randomText(random() % 40);
        ASSERT_EQ(TTextPattern::Compile(pattern).Find(text, TextMatch::Anywhere).value_or(text.npos),
                  lowered(text).find(lowered(pattern)))
            << '"' << pattern << "\" in \"" << text << '"';
    }
}

TEST(IsWordSeparator, HoldsForAsciiControlsBlankAndPunctuation)
{
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(IsWordSeparator(static_cast<char>(c)), std::iscntrl(c) || std::ispunct(c) || c == ' ') << c;
}

}  // namespace
}  // namespace qv
