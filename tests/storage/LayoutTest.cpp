/*
 * Shows how structs become stored bytes and back, and how the two fixed-length text types differ.
 * A struct lists its members once, in Fields, and that order is the stored order for Encode and
 * Decode alike.
 */
#include "storage/Layout.h"

#include "storage/FixedText.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace std::literals;

enum class Colour : std::uint16_t { Red = 0x0102 };

struct Sample {
    // 1 + 4 + 2 + 2 * 2 + 5 bytes; the alignment gap that large has in memory is not stored.
    static constexpr std::size_t kStoredSize = 16;

    std::int8_t small = 0;
    std::int32_t large = 0;
    Colour colour{};
    std::array<std::uint16_t, 2> words{};
    TerminatedText<5> name;

    bool operator==(const Sample&) const = default;
    void Fields(auto& io) { io(small, large, colour, words, name); }
};

TEST(Layout, StoresFieldsLittleEndianWithoutGaps)
{
    Sample sample{-1, -2, Colour::Red, {0x0304, 0x0506}};
    sample.name.AssignCut("Al");
    const Bytes stored = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 2, 1, 4, 3, 6, 5, 'A', 'l', 0, 0, 0};

    EXPECT_EQ(Encode(sample), stored);
    EXPECT_EQ(Decode<Sample>(stored), sample);
    EXPECT_EQ(Decode<Sample>(ByteView(stored).first(stored.size() - 1)), std::nullopt);
}

TEST(ByteReader, ReadsZerosAndStaysFailedOnceItPassesTheEnd)
{
    const Bytes stored = {1, 2, 3};
    std::uint16_t first = 0;
    // One byte is left for these two. The nines prove that the targets are zeroed, and wouldFit
    // gets 0 although the last byte would have been enough for it.
    std::array<std::uint8_t, 2> tooLong = {9, 9};
    std::uint8_t wouldFit = 9;

    TByteReader reader(stored);
    reader(first);
    EXPECT_TRUE(reader);
    reader(tooLong, wouldFit);
    EXPECT_FALSE(reader);
    EXPECT_EQ(first, 0x0201);
    EXPECT_EQ(tooLong, (std::array<std::uint8_t, 2>{}));
    EXPECT_EQ(wouldFit, 0);
}

TEST(StoredText, RefusesWhatDoesNotFitAndNeedsNoStoredTerminator)
{
    // The fourth byte is given up for the terminator, so abcd reads as abc and a text of four is
    // refused.
    auto terminated = Decode<TerminatedText<4>>(AsBytes("abcd")).value();
    EXPECT_EQ(terminated.View(), "abc");
    EXPECT_FALSE(terminated.Assign("wxyz"));
    EXPECT_EQ(terminated.View(), "abc");

    PaddedText<4> padded;
    EXPECT_TRUE(padded.Assign("wxyz"));
    EXPECT_EQ(padded.View(), "wxyz");
    // The source is a view into padded itself, so the assignment must cope with overlapping text.
    padded.AssignCut(padded.View().substr(1));
    EXPECT_EQ(AsText(Encode(padded)), "xyz\0"sv);
}

TEST(StoredText, CarriesTheBytesBehindItsEndUntilItIsAssigned)
{
    const auto stored = Decode<PaddedText<4>>(AsBytes("a\0cd"sv)).value();
    EXPECT_EQ(AsText(Encode(stored)), "a\0cd"sv);

    auto assigned = stored;
    assigned.AssignCut("a");
    EXPECT_EQ(AsText(Encode(assigned)), "a\0\0\0"sv);
    // Equality compares the text up to its end and not the bytes behind it.
    EXPECT_EQ(assigned, stored);
}

}  // namespace
}  // namespace qv
