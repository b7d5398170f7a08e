/*
 * Writes hand-made bytes as a set table and checks which set ids ReadSetTable gives out, which
 * tables it refuses, and that a refusal leaves no lock behind.
 */
#include "entries/sets/StoredSets.h"

#include "support/DatabaseFiles.h"

namespace qv {
namespace {

using StoredSets = TDatabaseFilesTest;

TEST_F(StoredSets, ATableNamesOnlyAllocatedRecords)
{
    // Room for 48 two-byte ids, low byte first. Item 0 becomes 0xFFFF, item 2 becomes 0x1234 and
    // the others stay 0, so item 2 alone names a set; -1 and 48 lie outside the table.
    Bytes stored(96);
    stored[0] = stored[1] = 0xFF;
    stored[4] = 0x34;
    stored[5] = 0x12;
    ASSERT_TRUE(WriteRecord(database_, kViewGroupSets.record, kViewGroupSets.type, stored));

    const auto table = ReadSetTable(database_, kViewGroupSets, LockType::Read);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->SetOf(2), 0x1234);
    for (const int item : {-1, 0, 1, 48})
        EXPECT_EQ(table->SetOf(item), std::nullopt) << item;
    EXPECT_FALSE(ReadSetTable(database_, kModifyGroupSets, LockType::Read).value().WasWritten());
}

TEST_F(StoredSets, ADamagedTableIsRefusedAndLeftUnlocked)
{
    Bytes namesUsersTable(96);
    namesUsersTable[10] = misc::kUsersTable;
    // One id too short, one too long, and one of the right size whose item 5, at byte 10, names
    // the users table.
    for (const Bytes& stored : {Bytes(94), Bytes(98), namesUsersTable}) {
        ASSERT_TRUE(WriteRecord(database_, kViewGroupSets.record, kViewGroupSets.type, stored));
        EXPECT_FALSE(ReadSetTable(database_, kViewGroupSets, LockType::Modify));
        EXPECT_EQ(ErrorCode, Error::FileCorrupted);
        EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, kViewGroupSets.record), LockType::None);
    }
}

}  // namespace
}  // namespace qv
