/*
 * Opening a database deletes old schedule entries as a side effect. The tests add entries dated
 * before kTestNow, open the database as Bob and look at which entries are left.
 */
#include "session/Purge.h"

#include "support/ChildProcess.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

class Purge : public TNetworkDatabaseTest {
protected:
    // The age is counted back from kTestNow, and the time is set to eight in the morning.
    static RecordId Add(EntryType type, int daysBack, bool keep)
    {
        const RecordId record = AddEntry(type, "Past", [&](EntryBuffers& entry) {
            entry.header.mainDate = AddDays(kTestNow, -daysBack).WithMinute(8 * kMinutesPerHour);
            entry.header.typeByte.Set(TypeFlag::Keep, keep);
        });
        EXPECT_NE(record, 0);
        return record;
    }

    bool Exists(RecordId record) { return ReadAllStoredEntries(session_.engine).contains(record); }
};

TEST_F(Purge, WhoeverOpensDeletesTheOldScheduleEntriesThatAreNotKept)
{
    // The limit lies between 60 and 61 days: 60 stays and 61 goes. A kept entry and a task of 61
    // days both stay.
    const std::pair<RecordId, bool> staying[] = {
        {Add(EntryType::Schedule, 61, false), false}, {Add(EntryType::Schedule, 4000, false), false},
        {Add(EntryType::Schedule, 60, false), true},  {Add(EntryType::Schedule, 59, false), true},
        {Add(EntryType::Schedule, 61, true), true},   {Add(EntryType::Task, 61, false), true},
    };
    // A set that has gone wrong must not cost an entry that is to be kept.
    ASSERT_TRUE(WriteEntrySet(session_.engine, misc::kNotKeptSet, ~TEntryBitmap{}));

    ASSERT_TRUE(station_.OpenAs("BOB"));
    for (const auto& [record, stays] : staying) {
        EXPECT_EQ(Exists(record), stays) << record;
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record), LockType::None);
    }
    EXPECT_THAT(user_.TakeTexts(), testing::IsEmpty());
}

TEST_F(Purge, WorksThroughSeveralPagesAndPassesOverALockedEntry)
{
    RecordId edited = 0;
    for (int i = 0; i < 600; ++i) {
        const RecordId record = Add(EntryType::Schedule, 100 + i % 3, i % 100 == 0);
        // Entry 301 is not a kept one, since 301 % 100 is 1; only the lock can save it.
        edited = i == 301 ? record : edited;
    }
    ASSERT_TRUE(LockRecord(session_.engine, Mapper::Entry, edited, LockType::Modify));
    // Bob opens in another process, so that the lock held here stands in his way.
    EXPECT_TRUE(TChildProcess([&] { return station_.OpenAs("BOB"); }).Succeeds());
    UnlockRecord(session_.engine, Mapper::Entry, edited);

    EXPECT_TRUE(Exists(edited));
    // Six kept entries, at 0, 100 and so on to 500, and the locked one.
    EXPECT_EQ(ReadAllStoredEntries(session_.engine).size(), 7U);
    EXPECT_TRUE(CheckConsistency(session_));
}

}  // namespace
}  // namespace qv
