/*
 * Checks where blocks are placed in the .STR store and how freed space is kept in lists, split and
 * merged. The fixture lays blocks of given sizes side by side, and Lists reads the free lists
 * straight from the file. The last test rewrites records at random and compares the engine with
 * PlacementModel, which follows the same rules in memory, so a change of these rules has to be
 * made in both.
 */
#include "EngineTest.h"
#include "storage/Layout.h"

#include <random>

namespace qv {
namespace {

/// For each size of free block, the offsets from the head of its list on.
using FreeLists = std::map<std::uint32_t, std::vector<std::uint32_t>>;

class Placement : public TEngineTest {
protected:
    /// Records from kFirstScratch on, with blocks of these sizes side by side.
    void AddBlocks(std::initializer_list<std::size_t> sizes)
    {
        // Eight bytes of a block are its header, so this data fills it exactly.
        for (const std::size_t size : sizes)
            Add(Pattern(size - 8));
    }

    void Delete(std::initializer_list<int> blocks)
    {
        for (const int block : blocks)
            ASSERT_TRUE(DeleteRecord(database_, Mapper::Misc, kFirstScratch + block));
    }

    std::uint32_t OffsetOf(RecordId record) const { return NumberAt(".MMP", IndexAt(record)); }
    std::uint32_t Place(std::size_t size) { return OffsetOf(Add(Pattern(size - 8))); }

    std::uint32_t Resize(RecordId record, std::size_t size)
    {
        EXPECT_TRUE(WriteRecord(database_, record, kScratch, Pattern(size - 8)));
        return OffsetOf(record);
    }

    FreeLists Lists() const
    {
        const Bytes store = ReadFile(path_ + ".STR");
        const auto longAt = [&](std::size_t at) {
            return Decode<std::uint32_t>(ByteView(store).subspan(at)).value();
        };
        FreeLists lists;
        // The list heads lie from byte 6 on. The first 127 lists hold sizes from 16 to 2032 in
        // steps of 16, the others multiples of 2048. A free block keeps the offset of the next one
        // at its byte 8.
        for (std::uint32_t i = 0; i < 160; ++i)
            for (auto offset = longAt(6 + 4 * i); offset != 0; offset = longAt(offset + 8))
                lists[i < 127 ? (i + 1) * 16 : (i - 126) * 2048].push_back(offset);
        return lists;
    }

    void TearDown() override { EXPECT_TRUE(HasFailure() || damaged_ || IsFileSetSound(path_)); }

    bool damaged_ = false;
};

TEST_F(Placement, ALargeBlockIsFreedInTwoAndSearchedRoundedUp)
{
    AddBlocks({5008, 16});
    // 5008 is split into its remainder by 2048, which is 912 at 656, and 4096 at 1568.
    Delete({0});
    EXPECT_EQ(Lists(), (FreeLists{{912, {656}}, {4096, {1568}}}));
    EXPECT_EQ(BytesAt(".STR", 656, 12), (Bytes{0x90, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(NumberAt(".STR", 2), 5008U);

    // 4112 exceeds the 4096 and goes to the end. 2064 is looked for from the 4096 list on, takes
    // that block and leaves 2032 at 3632.
    EXPECT_EQ(Place(4112), 5680U);
    EXPECT_EQ(Place(2064), 1568U);
    EXPECT_EQ(Lists(), (FreeLists{{912, {656}}, {2032, {3632}}}));
}

TEST_F(Placement, TheLowestListHeadWinsOverTheBestFit)
{
    AddBlocks({64, 16, 128, 16, 32, 16, 64, 16});  // free ones at 656, 736, 880 and 928
    Delete({0, 2, 4, 6});
    // The heads are 880 for size 32, 928 for 64 and 736 for 128. The lowest wins although 880 fits
    // exactly; 656 is not considered because it stands behind 928.
    EXPECT_EQ(Place(32), 736U);
    EXPECT_EQ(Lists(), (FreeLists{{32, {880}}, {64, {928, 656}}, {96, {768}}}));
}

TEST_F(Placement, OnlyListHeadsAreMerged)
{
    AddBlocks({32, 48, 16, 32, 16});  // at 656, 688, 736, 752 and 784
    // Block 1 touches the free one at 656, but 752 was freed later and heads that list, so nothing
    // is merged.
    Delete({0, 3, 1});
    EXPECT_EQ(Lists(), (FreeLists{{32, {752, 656}}, {48, {688}}}));

    // Merging 752 uncovers 656, which the second pass takes.
    Delete({2});
    EXPECT_EQ(Lists(), (FreeLists{{128, {656}}}));
}

TEST_F(Placement, AMergeThatWouldBeTooLargeEndsThePass)
{
    AddBlocks({2048, 63488, 16, 16});
    Delete({0, 1});
    EXPECT_EQ(Lists(), (FreeLists{{2048, {656}}, {63488, {2704}}}));
    // The 16 bytes at 66192 join the 63488 before them. Adding the 2048 as well would make 65552,
    // above the limit of 65488, so the 63504 are split again into 16 and 63488.
    Delete({2});
    EXPECT_EQ(Lists(), (FreeLists{{16, {2704}}, {2048, {656}}, {63488, {2720}}}));
}

TEST_F(Placement, OnlyAShrinkingRecordMayReuseItsOwnBlock)
{
    AddBlocks({32, 64, 16});
    Delete({0});
    // At the same size the record stays. Shrinking frees its block first, which merges with the 32
    // at 656 and is used from there. Growing looks for space while the old block is still taken,
    // so it goes to the end at 768.
    EXPECT_EQ(Resize(kFirstScratch + 1, 64), 688U);
    EXPECT_EQ(Resize(kFirstScratch + 1, 48), 656U);
    EXPECT_EQ(Lists(), (FreeLists{{48, {704}}}));
    EXPECT_EQ(Resize(kFirstScratch + 1, 96), 768U);
    EXPECT_EQ(Lists(), (FreeLists{{96, {656}}}));
}

TEST_F(Placement, ADamagedFreeListGivesAwayNothing)
{
    damaged_ = true;
    AddBlocks({32, 32, 16});
    Delete({0});
    const TFileSetImage intact(path_);
    // The free block at 656 gets a wrong size, the type of a used block or a link to itself. In
    // the last row the head of the 32-byte list names 720, which is in use.
    const std::pair<std::size_t, Bytes> cases[] = {
        {656, Word(48)}, {658, Word(2998)}, {664, Long(656)}, {6 + 4, Long(720)}};
    for (const auto& [offset, bytes] : cases) {
        Patch(".STR", offset, bytes);
        ExpectRefusal(Error::FileCorrupted, [&] { return WriteRecord(database_, 1, kScratch, Pattern(20)); });
        ExpectRefusal(Error::FileCorrupted,
                      [&] { return DeleteRecord(database_, Mapper::Misc, kFirstScratch + 1); });
        intact.Restore();
    }
}

/// The rules of the file format, step by step, without the engine's putting off of writes.
struct PlacementModel {
    FreeLists lists;
    std::uint32_t end = kFirstBlock;

    void Pop(std::uint32_t size)
    {
        lists[size].erase(lists[size].begin());
        if (lists[size].empty())
            lists.erase(size);
    }

    void Free(std::uint32_t offset, std::uint32_t size)
    {
        for (std::uint32_t before = 0; before != size;) {
            before = size;
            // Walks a copy because Pop changes the lists. A merge moves the ends of the block, so
            // passes repeat until one adds nothing.
            for (const auto& [otherSize, offsets] : FreeLists(lists)) {
                if (offsets[0] + otherSize != offset && offset + size != offsets[0])
                    continue;
                if (size + otherSize > 65488)
                    break;
                Pop(otherSize);
                offset = std::min(offset, offsets[0]);
                size += otherSize;
            }
        }
        // The piece below 2048 comes first and gets the lower offset; exchange then moves offset
        // on to the second piece.
        for (const std::uint32_t piece : {size % 2048, size - size % 2048})
            if (piece != 0)
                lists[piece].insert(lists[piece].begin(), std::exchange(offset, offset + piece));
    }

    std::uint32_t Take(std::uint32_t size)
    {
        const auto best =
            std::min_element(lists.lower_bound(size), lists.end(),
                             [](const auto& a, const auto& b) { return a.second[0] < b.second[0]; });
        if (best == lists.end())
            return std::exchange(end, end + size);
        const std::uint32_t found = best->first;
        const std::uint32_t offset = best->second[0];
        Pop(found);
        // The rest goes through Free, so it may merge with a neighbour or be split again.
        if (found > size)
            Free(offset + size, found - size);
        return offset;
    }
};

TEST_F(Placement, AgreesWithAModelOverRandomRewrites)
{
    PlacementModel model;
    std::map<RecordId, std::pair<std::uint32_t, std::uint32_t>> blocks;
    // The fixed seed repeats the same sequence, so a step reported as failing can be reached
    // again.
    std::mt19937 random(7);
    for (int step = 0; step < 2000; ++step) {
        const auto record = static_cast<RecordId>(1 + random() % 50);
        // The bounds allow blocks of up to 96, 96, 3200 and 65488 bytes, the last being the
        // largest there is.
        const std::uint32_t steps[] = {6, 6, 200, 4093};
        const auto newSize = static_cast<std::uint32_t>(16 * (1 + random() % steps[step % 4]));

        auto& [offset, size] = blocks[record];
        // A shrinking record gives up its block before it takes a new one, a growing one only
        // afterwards. Size 0 marks a record without a block.
        if (newSize < size)
            model.Free(offset, size);
        const std::uint32_t newOffset = newSize == size ? offset : model.Take(newSize);
        if (newSize > size && size != 0)
            model.Free(offset, size);
        blocks[record] = {newOffset, newSize};

        ASSERT_TRUE(WriteRecord(database_, record, kScratch, Bytes(newSize - 8)));
        ASSERT_EQ(OffsetOf(record), newOffset) << step;
    }
    EXPECT_EQ(Lists(), model.lists);
}

}  // namespace
}  // namespace qv
