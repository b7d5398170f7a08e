/*
 * Pins down the operations on plain bytes and two fixed-size sets, TEntryBitmap and UserSet, that
 * expose theirs. The tests pass a set's bytes to the free functions and expect answers that agree
 * with the set's own methods. Element n is bit n % 8, lowest first, of byte n / 8, so 0 and 7 make
 * 0x81.
 */
#include "storage/BitSet.h"

#include <gtest/gtest.h>

#include <climits>

namespace qv {
namespace {

constexpr int kLast = TEntryBitmap::kCapacity - 1;

TEST(BitSetOp, CombinesEveryByteAndNoMore)
{
    // AndNot is 0000'1111 & ~0011'0011 = 0000'1100; Not ignores the second operand.
    const std::pair<BitOp, std::uint8_t> cases[] = {
        {BitOp::Or, 0b0011'1111},     {BitOp::And, 0b0000'0011}, {BitOp::Not, 0b1111'0000},
        {BitOp::AndNot, 0b0000'1100}, {BitOp::Xor, 0b0011'1100}, {BitOp::OrNot, 0b1100'1111},
    };
    for (const auto& [op, expected] : cases) {
        for (const std::size_t size : {2, 8, 23}) {
            Bytes target(size, 0b0000'1111);
            BitSetOp(target, Bytes(size, 0b0011'0011), op);
            EXPECT_EQ(target, Bytes(size, expected)) << static_cast<int>(op);
        }
    }
}

TEST(BitSetTest, TellsHowTwoSetsOverlap)
{
    // The empty set intersects nothing yet is contained in any set; {3, kLast - 1} shares 3 but is
    // not contained.
    const auto set = TEntryBitmap::Of({3, 700, kLast});
    const struct {
        TEntryBitmap other;
        bool intersects, contains;
    } cases[] = {
        {{}, false, true},
        {TEntryBitmap::Of({kLast}), true, true},
        {TEntryBitmap::Of({3, kLast - 1}), true, false},
        {TEntryBitmap::Of({4}), false, false},
    };
    for (const auto& [other, intersects, contains] : cases) {
        EXPECT_EQ(set.Intersects(other), intersects);
        EXPECT_EQ(set.Contains(other), contains);
        EXPECT_EQ(BitSetTest(set.bytes, other.bytes, BitTest::Disjoint), !intersects);
    }
}

TEST(BitSet, CountsAndWalksItsElements)
{
    const std::vector<int> elements = {0, 7, 9, 63, 64, 200, 32'768, kLast};
    TEntryBitmap set;
    EXPECT_TRUE(set.IsEmpty());
    for (const int element : elements)
        set.Add(element);

    EXPECT_EQ(set.bytes[0], 0x81);
    EXPECT_EQ(set.bytes[1], 0x02);
    EXPECT_EQ(set.Elements(), elements);
    EXPECT_EQ(set.Count(), elements.size());
    EXPECT_EQ((~set).Count(), 65'488 - elements.size());
    EXPECT_EQ(NextBit(set.bytes, 65), 200);
    EXPECT_EQ(NextBit(set.bytes, -5), 0);
}

TEST(BitSet, IgnoresElementsOutsideItsRange)
{
    // -1 / 8 is 0 in C++, so a check of the byte index alone would take -1 for a bit of byte 0; -8
    // gives byte -1.
    for (const int element : {-1, -8, 256, 2046, INT_MIN, INT_MAX}) {
        EXPECT_TRUE(UserSet::Of({element}).IsEmpty()) << element;
        EXPECT_FALSE((~UserSet()).Has(element)) << element;
    }
    EXPECT_EQ(NextBit((~UserSet()).bytes, 256), std::nullopt);
}

}  // namespace
}  // namespace qv
