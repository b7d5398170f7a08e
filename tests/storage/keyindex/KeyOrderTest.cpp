/*
 * Checks the order of two keys of an index, where either may be stored in the index or be an
 * occurrence that is not.
 */
#include "storage/keyindex/KeyOrder.h"

#include <gtest/gtest.h>

namespace qv {

TEST(CompareEntryKeys, OrdersByBytesThenIndexKeysBeforeOccurrencesThenSerials)
{
    const IndexKey serial2 = {1, 1, 1, 1, 1, 2, 0, 0, 0};
    const IndexKey serial256 = {1, 1, 1, 1, 1, 0, 1, 0, 0};
    const IndexKey higher = {1, 1, 1, 1, 0x80};
    const IndexKey longTail = {1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 9};
    // For MainDate the first five bytes decide, unsigned, so 0x80 is above 1. After them comes the
    // serial, low byte first: between index keys 2 is below 256, but between occurrences the bytes
    // 2, 0 are above 0, 1. What follows the serial counts only between two occurrences. In the
    // Modified row the index key does not come first.
    const struct {
        IndexKind index;
        IndexKey a, b;
        bool aIsOccurrence, bIsOccurrence;
        int expected;
    } cases[] = {
        {IndexKind::MainDate, serial2, higher, true, false, -1},
        {IndexKind::MainDate, serial2, serial256, false, false, -1},
        {IndexKind::MainDate, serial256, serial2, false, true, -1},
        {IndexKind::MainDate, serial2, serial256, true, false, 1},
        {IndexKind::MainDate, serial2, serial256, true, true, 1},
        {IndexKind::MainDate, serial2, longTail, true, true, -1},
        {IndexKind::MainDate, serial2, longTail, false, false, 0},
        {IndexKind::Modified, serial256, serial2, false, true, 1},
        {IndexKind::DayAndPerson, serial2, longTail, false, false, 0},
    };
    for (int row = 0; const auto& [index, a, b, aIsOccurrence, bIsOccurrence, expected] : cases) {
        const int order = CompareEntryKeys(index, a, b, aIsOccurrence, bIsOccurrence);
        EXPECT_EQ((order > 0) - (order < 0), expected) << "row " << row;
        ++row;
    }
}

}  // namespace qv
