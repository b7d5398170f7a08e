/*
 * Pins the stored bytes of the database header, record 23 of the Misc mapper, and how its options
 * and its id are worked out. A refused read leaves its reason in ErrorCode.
 */
#include "storage/DatabaseHeader.h"

#include "platform/Clock.h"
#include "storage/Layout.h"
#include "storage/userdef/UserDefFile.h"
#include "support/DatabaseFiles.h"

namespace qv {
namespace {

using DatabaseHeaderRecord = TDatabaseFilesTest;

TEST_F(DatabaseHeaderRecord, IsStoredFieldByFieldAndOnlyReadWhole)
{
    // 313 bytes is one short of the header's 314. The refused read must also give back the Modify
    // lock that it asked for.
    ASSERT_TRUE(WriteRecord(database_, 23, RecordTypeCode::DatabaseHeader, Bytes(313, 1)));
    EXPECT_FALSE(ReadDatabaseHeader(database_, LockType::Modify));
    EXPECT_EQ(ErrorCode, Error::FileCorrupted);
    EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, 23), LockType::None);

    DatabaseHeader header{
        .password = StoredPassword("B"), .databaseId = 0x04030201, .manager = 2046, .managerUser = 5};
    header.SetName("\xDC");
    header.options = {DatabaseOption::Network, DatabaseOption::InUseWithoutLocks};
    header.SetDefaultRights(DefaultRights::Viewable);
    ASSERT_TRUE(SetSystemDirectory(header, TUserDefFile("/u/QV21USR.DEF")));
    // This directory, 76 characters with its slashes, is too long; the refusal leaves /u/ in
    // place, as the expected bytes show.
    EXPECT_FALSE(SetSystemDirectory(header, TUserDefFile('/' + std::string(74, 'd') + "/QV21USR.DEF")));
    ASSERT_TRUE(WriteDatabaseHeader(database_, header));

    Bytes expected(314);
    expected[76] = 0x9A;
    expected[85] = 0x21;
    std::ranges::copy(Bytes{101, 0, 1, 2, 3, 4, 255, 255, 255, 255, '/', 'u', '/'}, expected.begin() + 94);
    // The manager 2046 is 0x07FE, stored low byte first.
    std::ranges::copy(Bytes{0xFE, 7, 5, 0, 0x2C}, expected.begin() + 308);
    EXPECT_EQ(ReadRecord(database_, Mapper::Misc, 23, LockType::Read), expected);
    EXPECT_EQ(Encode(ReadDatabaseHeader(database_, LockType::Read).value()), expected);
}

TEST(DatabaseHeaderOptions, NeedANameForANetworkAndReadRightsTwoAsThree)
{
    // The option bits do not make a network database by themselves: the same bits count as one
    // once there is a name.
    DatabaseHeader header{.options = Flags<DatabaseOption>::FromBits(0x14)};
    EXPECT_EQ(header.GetDefaultRights(), DefaultRights::Modifiable);
    EXPECT_FALSE(header.IsNetworkDatabase());
    header.SetName("TEAM");
    EXPECT_TRUE(header.IsNetworkDatabase());
}

TEST_F(DatabaseHeaderRecord, HasAnIdOfDateAndTicks)
{
    // 2 years, 1 month and 2 days after the epoch; noon is tick 786,520 = 0xC0058.
    for (const int year : {1994, 2010}) {
        SetClock(LocalTime{year, 2, 3, 12, 0, 0});
        // The ticks keep their low 19 bits, so 0xC0058 becomes 0x40058. Above month and day, four
        // bits are left for the year: 2010 is 18 years after the epoch, wraps to 2 and gets the id
        // of 1994.
        EXPECT_EQ(MakeDatabaseId(), (2U * 512 + 32 + 2) << 19 | 0x40058) << year;
    }
}

}  // namespace
}  // namespace qv
