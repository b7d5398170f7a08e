/*
 * Checks the stored form of an index and the way its tree of pages grows and shrinks. A page holds
 * up to 508 keys and a leaf other than the root at least 254. Header, pages and maps are compared
 * byte for byte, splits and merges by the leaf sizes and the root keys they leave, and calls that
 * cannot be carried out by their error codes.
 */
#include "IndexFixture.h"

namespace qv {

using testing::ElementsAre;
using KeyTree = TKeyIndexTest;

TEST_F(KeyTree, StoresHeaderPageAndMapByteForByte)
{
    Bytes header = {0, 0, 0, 0, 0x2C, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 8, 0, 4, 0, 0xD7, 0x15};
    header.resize(58);
    EXPECT_EQ(Stored(44), header);

    // Equal keys get the serials 0 and 1, stored low byte first, while the key value has its high
    // byte first. The smaller key 7 comes last but is stored in front.
    ASSERT_EQ(keys_.Insert(kSerialIndex, Key(0x01020304), 300), 300);
    ASSERT_EQ(keys_.Insert(Key(0x01020304), 40000), 40000);
    ASSERT_EQ(keys_.Insert(Key(7), 2), 2);

    // clang-format off
    EXPECT_EQ(Stored(44), Bytes({
        3, 0, 0, 0,  0x2C, 1, 0, 0,  2, 0,  1, 0,  3, 0,  1,  1,  1, 0, 0, 0,  8, 0,  4, 0,  0xD7, 0x15,
        0x80, 1, 59, 0,     0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
        0x80, 0x1C, 60, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
        0, 0,  58, 0}));
    EXPECT_EQ(Stored(58), Bytes({
        3, 0,  0,
        0, 0, 0, 7,  0, 0, 0, 0,  0,  2, 0,
        1, 2, 3, 4,  0, 0, 0, 0,  0,  0x2C, 1,
        1, 2, 3, 4,  1, 0, 0, 0,  0,  0x40, 0x9C}));
    // clang-format on
    Bytes firstMap(384);
    // A map has one byte per entry, with the number of the page that holds it. Its length is
    // rounded up to a multiple of 128: entry 300 needs 301 bytes and gets 384; entry 40000 is byte
    // 7232 of the fifth map, which gets 7296.
    firstMap[2] = firstMap[300] = 1;
    EXPECT_EQ(Stored(59), firstMap);
    Bytes fifthMap(7296);
    fifthMap[40000 - 4 * 8192] = 1;
    EXPECT_EQ(Stored(60), fifthMap);
}

TEST_F(KeyTree, SplitsAFullPageAroundItsMiddleKey)
{
    Fill(kUniqueIndex, 1, 509);

    // The upper half has taken page 2 (record 60) before the new root took page 3.
    EXPECT_EQ(Stored(61), Bytes({1, 0, 1, 0, 0, 0x09, 0xF6, 0, 0, 0, 0, 2, 255, 0}));
    EXPECT_THAT(InspectIndex(database_, kUniqueIndex).leafSizes, ElementsAre(254, 254));
}

TEST_F(KeyTree, RepairsALeafThatFallsBelowTheMinimum)
{
    // With 530 keys the leaves have 254 and 275, with entry 255 between them. Deleting entry 1
    // leaves 253 and 275, which are shared out as 264 each, and entry 266 becomes the root key. If
    // both leaves and the root key fit into one page, 253 + 1 + 254 = 508, they are merged
    // instead. The right neighbour is asked first, even if only the left one has keys to spare.
    const struct {
        const char* name;
        RecordId filled;
        int addedToFirstLeaf;
        RecordId removed;
        std::vector<int> leafSizes;
        std::vector<RecordId> separators;
    } cases[] = {
        {"borrows one from the right", 510, 0, 1, {254, 254}, {256}},
        {"borrows many from the right", 530, 0, 1, {264, 264}, {266}},
        {"borrows from the left", 509, 8, 509, {258, 257}, {251}},
        {"prefers the right neighbour", 764, 8, 300, {262, 508}, {255}},
        {"merges to the left", 764, 0, 700, {254, 508}, {255}},
        {"merges into one page", 509, 0, 1, {508}, {}},
        {"gives its last key to the root", 509, 1, 255, {254, 254}, {254}},
        {"gives its last key and merges", 764, 0, 255, {508, 254}, {510}},
        {"frees the last page", 1, 0, 1, {}, {}},
    };
    for (int number = 0; const auto& [name, filled, added, removed, leafSizes, separators] : cases) {
        SCOPED_TRACE(name);
        // Every case gets an index of its own, so it starts empty.
        const auto index = static_cast<IndexKind>(number++);
        Fill(index, 1, filled);
        for (int i = 1; i <= added; ++i)
            ASSERT_TRUE(keys_.Insert(Key(i), 1000 + i));

        EXPECT_EQ(keys_.Delete(Key(10 * removed), removed), removed);
        const StoredIndex stored = InspectIndex(database_, index);
        EXPECT_EQ(stored.leafSizes, leafSizes);
        EXPECT_EQ(stored.separators, separators);
    }
}

TEST_F(KeyTree, WithoutASerialGoesByTheKeyAlone)
{
    Fill(kUniqueIndex, 1, 2);

    // The key is taken, so Insert gives the entry that has it and stores nothing, yet the change
    // counter goes up to 3. Delete likewise ignores the entry 7 and gives the one it removed.
    EXPECT_EQ(keys_.Insert(Key(10), 7), 1);
    EXPECT_EQ(keys_.ReadHeaderWord(kUniqueIndex), 3U);
    EXPECT_EQ(FailureOf(keys_.Delete(Key(15), 2)), Error::RecordNotFound);
    EXPECT_EQ(keys_.Delete(Key(20), 7), 2);
    EXPECT_THAT(InspectIndex(database_, kUniqueIndex).items, ElementsAre(IndexItem{1, Key(10)}));
}

TEST_F(KeyTree, RefusesWhatCannotBeDone)
{
    // No index has been selected yet, which is reported differently from a selected index that is
    // empty.
    EXPECT_EQ(FailureOf(keys_.Insert(Key(1), 1)), Error::InternalCorruption);
    EXPECT_EQ(FailureOf(keys_.Find(Key(1), Skip::Nothing)), Error::InternalCorruption);

    ASSERT_TRUE(keys_.Select(kSerialIndex));
    EXPECT_EQ(FailureOf(keys_.Find(Key(1), Skip::Nothing)), Error::DatabaseEmpty);
    EXPECT_EQ(FailureOf(keys_.Prev(Skip::Nothing)), Error::DatabaseEmpty);
    EXPECT_EQ(FailureOf(keys_.Delete(Key(1), 1)), Error::DatabaseEmpty);
    EXPECT_EQ(FailureOf(keys_.Insert(Key(1), 0)), Error::InternalCorruption);
    EXPECT_EQ(FailureOf(keys_.Insert(Key(1), kMaxEntryId + 1)), Error::InternalCorruption);

    Fill(kSerialIndex, 1, 2);
    // The key exists but belongs to entry 1; with serials, key and entry must both match.
    EXPECT_EQ(FailureOf(keys_.Delete(Key(10), 2)), Error::RecordNotFound);
    EXPECT_EQ(FailureOf(keys_.Next(Skip::Nothing)), Error::InternalCorruption);
    EXPECT_EQ(FailureOf(keys_.FindFirstEqual(Key(15))), Error::RecordNotFound);
}

}  // namespace qv
