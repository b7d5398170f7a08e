/*
 * Pins down the stored byte image of the eight kinds of name and group lists, and what loading
 * does with it. A list is built in memory and compared with an image assembled by hand, then read
 * back from that image. The database tests damage one byte at a time to show that a failed load
 * changes nothing, and check that a good load removes vanished items from selections, but only for
 * the kinds that were loaded.
 */
#include "storage/storfmgr/RecordBuffer.h"
#include "support/WhoCat.h"

namespace qv {
namespace {

using enum WhoCatKind;
using StoredLists = TWhoCatTest;

TEST(WhoCatListLayout, PutsEveryFieldInItsPlace)
{
    const struct {
        WhoCatKind kind;
        std::size_t size, blocks, order, orderWidth, names, rows, rowSize;
    } cases[] = {
        {PersonalAssigneeNames, 978, 10, 18, 1, 82, 850, 2},
        {PersonalAssigneeGroups, 342, 4, 6, 1, 22, 214, 8},
        {SharedAssigneeNames, 5218, 322, 354, 1, 610, 3682, 6},
        {SharedAssigneeGroups, 2180, 14, 20, 1, 68, 644, 32},
        {PersonalCategoryNames, 3902, 32, 62, 2, 542, 3422, 2},
        {PersonalCategoryGroups, 710, 4, 6, 2, 38, 230, 30},
        {SharedCategoryNames, 14582, 92, 182, 2, 1622, 10262, 6},
        {SharedCategoryGroups, 5006, 8, 14, 2, 110, 686, 90},
    };
    for (const auto& place : cases) {
        // Items 1 and 9 are chosen so that their bits fall into different bytes of the bitmaps.
        WhoCatList list(place.kind);
        list.Add(1, "Zw\xF6lf letters");
        list.Add(9, "a");
        list.SetDescriptionBlock(9, 0x0155);
        list.SetInRow(9, 10, true);
        list.SetMemberFlag(9, true);

        Bytes expected(place.size);
        expected[0] = 2;
        // The bitmap of used items starts at byte 2: item 1 is bit 1 of its first byte, item 9 bit
        // 1 of the second.
        expected[2] = expected[3] = 0x02;
        // The member flag is stored for the shared assignee kinds only, in a second bitmap where
        // item 9 again lies one byte past the start, at 34 or 8.
        if (kSharedAssigneeKinds.Has(place.kind))
            expected[place.kind == SharedAssigneeNames ? 35 : 9] = 0x02;
        // Item 9's block lies in the first word of its table, low byte first.
        expected[place.blocks] = 0x55;
        expected[place.blocks + 1] = 0x01;
        // The order is by name without regard to case, so "a" precedes "Zw..." and item 9 comes
        // before item 1.
        expected[place.order] = 9;
        expected[place.order + place.orderWidth] = 1;
        // Names take 12 bytes without a terminator, so the thirteenth letter is lost, and the
        // umlaut is stored in the DOS code page.
        std::ranges::copy(AsBytes("Zw\x94lf letter"), &expected[place.names + 12]);
        expected[place.names + 9 * 12] = 'a';
        // Bit 10 of item 9's row is bit 2 of the row's second byte, hence 0x04.
        expected[place.rows + 9 * place.rowSize + 1] = 0x04;

        EXPECT_EQ(list.Image(), expected) << place.size;
        EXPECT_EQ(WhoCatList::FromImage(place.kind, expected), list) << place.size;
    }
}

TEST_F(StoredLists, ADamagedListIsRefusedWithNothingLoadedOrLocked)
{
    WhoCatList groups(SharedAssigneeGroups);
    groups.Add(0, "A");
    groups.Add(1, "B");
    // Exists only in memory, so a load that replaced the lists before finding the damage would
    // lose it.
    lists_[SharedAssigneeNames].Add(2, "Unsaved");
    const TWhoCatLists before = lists_;

    // Offsets follow the SharedAssigneeGroups layout: the order starts at 20, so byte 21 is its
    // second place, which held item 1. Setting byte 1 to 0x7F turns the count 2 into 0x7F02.
    const struct {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    } cases[] = {
        {"count beyond the capacity", 1, 0x7F},
        {"count too low", 0, 1},
        {"item beyond the capacity", 21, 200},
        {"item twice in the order", 21, 0},
        {"free slot", 21, 5},
        {"block is a fixed record", 14, 18},
    };
    for (const auto& [what, offset, value] : cases) {
        // Taken anew for each case, so exactly one byte is wrong.
        Bytes image = groups.Image();
        image[offset] = value;
        ASSERT_TRUE(WriteRecordBuffer(database_, 4, RecordTypeCode::SharedAssigneeGroups, image));

        EXPECT_FALSE(WhoCatLoadLists(session_, kAssigneeKinds, LockType::Modify)) << what;
        EXPECT_EQ(ErrorCode, Error::FileCorrupted) << what;
        EXPECT_TRUE(lists_ == before) << what;
        EXPECT_TRUE(gLockTable.Records().empty()) << what;
    }
}

TEST_F(StoredLists, LoadingDropsMissingItemsOfThoseListsOnly)
{
    lists_[SharedCategoryNames].Add(3, "Stays");
    ASSERT_TRUE(WhoCatSaveLists(session_, SharedCategoryNames));

    WhoCatBitmap selection;
    // Category 3 is stored and 4 is not. Assignee 7 is missing as well, but its kind is not loaded
    // below and so it must survive.
    selection.categories.sharedNames = BitSet<90>::Of({3, 4});
    selection.assignees.sharedNames.Add(7);
    session_.member.defaultSearch = selection;
    views_.other.Select(selection);
    ASSERT_TRUE(WhoCatLoadLists(session_, kCategoryKinds, LockType::Read));

    // The selection now holds the expected state, which applies both to the member's default
    // search and to the view.
    selection.categories.sharedNames.Remove(4);
    EXPECT_EQ(session_.member.defaultSearch, selection);
    EXPECT_EQ(views_.other.Selection(), selection);
}

}  // namespace
}  // namespace qv
