/*
 * Checks record and header locks by setting one open database against a second one on the same
 * files. The helpers lock, unlock and query one record through database_, while OtherCan tries a
 * lock through other_ and gives it back on return. OtherCan(Write) succeeds only when database_
 * holds no lock on the record, so the tests use it to show that nothing stayed behind. Reports of
 * misuse are collected in user_.
 */
#include "storage/storfmgr/RecordLocks.h"

#include "platform/Faults.h"
#include "support/DatabaseFiles.h"

#include <filesystem>

namespace qv {
namespace {

using enum LockType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr RecordId kRecord = 5;

/// A second open database stands for another workstation.
class RecordLocks : public TDatabaseFilesTest {
protected:
    void SetUp() override
    {
        TDatabaseFilesTest::SetUp();
        ASSERT_TRUE(OpenDatabaseFiles(other_, path_));
        gLockMode = LockMode::FailAtOnce;
        gReadLockSlot = 0;
    }

    bool Lock(LockType type, RecordId record = kRecord)
    {
        return LockRecord(database_, Mapper::Misc, record, type);
    }
    bool Unlock() { return UnlockRecord(database_, Mapper::Misc, kRecord); }
    TRecordLock Guard(LockType type) { return {database_, Mapper::Misc, kRecord, type}; }
    LockType State() { return GetRecordLockState(database_, Mapper::Misc, kRecord); }

    // The other database asks with read lock slot 100, this one with 0. The slot is set back
    // before the guard releases its lock at the end of the scope.
    bool OtherCan(LockType type, Mapper mapper = Mapper::Misc, RecordId record = kRecord)
    {
        gReadLockSlot = 100;
        const TRecordLock lock(other_, mapper, record, type);
        gReadLockSlot = 0;
        return static_cast<bool>(lock);
    }

    // Matches exactly one text, so an additional report fails the test too.
    void ExpectReport(const char* numbers)
    {
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr(numbers)));
    }

    TDatabase other_;
};

TEST_F(RecordLocks, EachTypeExcludesWhatItShould)
{
    const struct {
        LockType held;
        bool read, modify, write;
    } cases[] = {{Read, true, true, false}, {Modify, true, false, false}, {Write, false, false, false}};
    for (const auto& [held, read, modify, write] : cases) {
        SCOPED_TRACE(static_cast<int>(held));
        ASSERT_TRUE(Lock(held));
        EXPECT_EQ(State(), held);
        EXPECT_EQ(OtherCan(Read), read);
        EXPECT_EQ(OtherCan(Write), write);
        EXPECT_EQ(OtherCan(Modify), modify);
        // A lock must not reach the neighbouring records, nor the same number under another
        // mapper.
        EXPECT_TRUE(OtherCan(Write, Mapper::Misc, kRecord - 1) && OtherCan(Write, Mapper::Misc, kRecord + 1));
        EXPECT_TRUE(OtherCan(Write, Mapper::Entry));
        EXPECT_TRUE(Unlock());
        EXPECT_TRUE(OtherCan(Write));
    }
    EXPECT_THAT(user_.boxes, IsEmpty());
}

TEST_F(RecordLocks, LieWhereOtherProgramsExpectThem)
{
    TFile peer;
    ASSERT_EQ(peer.Open(path_ + ".MMP", OpenMode::ReadWrite), FileError::None);
    ASSERT_TRUE(Lock(Modify) && LockMapperHeader(database_, Mapper::Misc));
    // The Modify lock on record 5 covers byte 1,120,207 and the header lock byte 0. The range
    // granted below starts at 1 and ends at 1,120,206, so the bytes in between are free.
    EXPECT_EQ(peer.Lock({1'120'207, 1}), LockResult::Conflict);
    EXPECT_EQ(peer.Lock({0, 1}), LockResult::Conflict);
    EXPECT_EQ(peer.Lock({1, 1'120'206}), LockResult::Granted);
}

TEST_F(RecordLocks, NestUnlessAWriteResetsTheCount)
{
    // A request no stronger than the held lock adds a level and keeps the type, so Modify, Read,
    // Modify takes three releases. A Write over Modify replaces the levels by a single one, so
    // Modify, Modify, Write is gone after one release.
    const struct {
        std::vector<LockType> requests;
        LockType state;
        int releases;
    } cases[] = {
        {{Read, Read}, Read, 2},
        {{Modify, Read, Modify}, Modify, 3},
        {{Write, Modify, Write}, Write, 3},
        {{Modify, Modify, Write}, Write, 1},
    };
    for (const auto& [requests, state, releases] : cases) {
        for (const LockType type : requests)
            ASSERT_TRUE(Lock(type));
        for (int i = 0; i < releases; ++i) {
            EXPECT_EQ(State(), state);
            EXPECT_FALSE(OtherCan(Write));
            Unlock();
        }
        EXPECT_TRUE(OtherCan(Write));
    }
    EXPECT_THAT(user_.boxes, IsEmpty());
}

TEST_F(RecordLocks, AReadUnderAReadLockLeavesTheRecordsLocksAsTheyWere)
{
    const struct {
        LockType held;
        bool read, modify, write;  ///< what another workstation can take afterwards
    } cases[] = {
        {None, true, true, true},
        {Read, true, true, false},
        {Modify, true, false, false},
        {Write, false, false, false},
    };
    for (const auto& [held, read, modify, write] : cases) {
        SCOPED_TRACE(static_cast<int>(held));
        ASSERT_TRUE(Lock(held));
        ASSERT_TRUE(ReadRecord(database_, Mapper::Misc, kRecord, Read));
        EXPECT_EQ(State(), held);
        EXPECT_EQ(OtherCan(Read), read);
        EXPECT_EQ(OtherCan(Modify), modify);
        EXPECT_EQ(OtherCan(Write), write);
        // With nothing held, Unlock would raise a report.
        if (held != None) {
            EXPECT_TRUE(Unlock());  // the read added no level of its own
            EXPECT_EQ(State(), None);
        }
        EXPECT_TRUE(OtherCan(Write));
    }
    EXPECT_THAT(user_.boxes, IsEmpty());
}

TEST_F(RecordLocks, TheModifyLockOutlivesARefusedOrReleasedWrite)
{
    // The other database's Read blocks the Write but not the Modify already held, which must
    // survive the refusal.
    ASSERT_TRUE(Lock(Modify) && LockRecord(other_, Mapper::Misc, kRecord, Read));
    EXPECT_FALSE(Lock(Write));
    EXPECT_EQ(ErrorCode, Error::LockFailed);
    EXPECT_EQ(State(), Modify);
    UnlockRecord(other_, Mapper::Misc, kRecord);

    ASSERT_TRUE(Lock(Write));
    EXPECT_TRUE(UnlockRecordWrite(database_, Mapper::Misc, kRecord));
    EXPECT_TRUE(OtherCan(Read));
    EXPECT_FALSE(OtherCan(Modify));
    Unlock();
    EXPECT_TRUE(OtherCan(Write));
}

TEST_F(RecordLocks, MistakesAreReported)
{
    // Releasing what is not held still returns true and leaves ErrorCode at None; only the report
    // tells of it. Raising a Read to Write or Modify is refused, and the Read stays.
    EXPECT_TRUE(Unlock());
    ExpectReport("1361-4-115");
    ASSERT_TRUE(Lock(Read));
    EXPECT_TRUE(UnlockRecordWrite(database_, Mapper::Misc, kRecord));
    ExpectReport("1367-4-110");
    EXPECT_EQ(ErrorCode, Error::None);

    EXPECT_FALSE(Lock(Write));
    ExpectReport("Lock failed. - lock failure.\r\nError: 1455-4-107");
    EXPECT_FALSE(Lock(Modify));
    ExpectReport("1568-4-107");
    EXPECT_EQ(ErrorCode, Error::LockFailed);
    EXPECT_EQ(State(), Read);
}

TEST_F(RecordLocks, TheTableHoldsSixtyAndClosingFreesOnlyThatDatabases)
{
    // One lock here and 59 for records 101 to 159 fill the 60 places that both databases share.
    ASSERT_TRUE(Lock(Modify));
    for (RecordId record = 101; record < 160; ++record)
        ASSERT_TRUE(LockRecord(other_, Mapper::Entry, record, Read));
    for (const auto& [type, numbers] : {std::pair{Read, "1533-4"}, {Write, "1466-4"}, {Modify, "1575-4"}}) {
        EXPECT_FALSE(Lock(type, 6));
        ExpectReport(numbers);
    }
    CloseDatabaseFiles(other_);
    EXPECT_TRUE(Lock(Write, 6));
    EXPECT_EQ(State(), Modify);
}

TEST_F(RecordLocks, AGuardWhoseLockAWriteEndedLeavesLaterLocksAlone)
{
    TRecordLock editing = Guard(Modify);
    // The Write replaces the Modify level and the temporary guard gives it back at once, which
    // leaves editing with nothing to release.
    Guard(Write);
    EXPECT_EQ(State(), None);
    ASSERT_TRUE(Lock(Modify));
    editing.Release();
    Guard(None);
    EXPECT_EQ(State(), Modify);
    EXPECT_THAT(user_.boxes, IsEmpty());
}

TEST_F(RecordLocks, AGuardReleasesOnlyItsOwnLevel)
{
    TRecordLock outer = Guard(Modify);
    TRecordLock absorbed = Guard(Read);
    // Write cuts the two levels to one, which outer still owns, so absorbed has nothing to give
    // back. Then inner adds a second level; releasing outer leaves one, and releasing inner leaves
    // none.
    ASSERT_TRUE(Lock(Write));
    absorbed.Release();
    TRecordLock inner = Guard(Modify);
    outer.Release();
    EXPECT_EQ(State(), Write);
    inner.Release();
    EXPECT_EQ(State(), None);
}

TEST_F(RecordLocks, TheHeaderIsReadWhenItsLockIsTaken)
{
    const auto freeCount = [&] { return database_.Descriptor(Mapper::Misc).header.freeCount; };
    PatchFile(path_ + ".MMP", 12, {1});
    ASSERT_TRUE(LockMapperHeader(database_, Mapper::Misc));
    PatchFile(path_ + ".MMP", 12, {2});
    // A header that is already locked is not read again, so freeCount stays 1 although the file
    // now says 2.
    ASSERT_TRUE(LockMapperHeader(database_, Mapper::Misc));
    EXPECT_EQ(freeCount(), 1);
    EXPECT_FALSE(LockMapperHeader(other_, Mapper::Misc));
    // One unlock ends both header locks of database_: its next attempt reads the file again and
    // fails on the shortened header.
    EXPECT_TRUE(UnlockMapperHeader(other_, Mapper::Misc) && UnlockMapperHeader(database_, Mapper::Misc));

    std::filesystem::resize_file(path_ + ".MMP", 29);
    for (TDatabase* database : {&database_, &other_}) {
        EXPECT_FALSE(LockMapperHeader(*database, Mapper::Misc));
        EXPECT_EQ(ErrorCode, Error::ReadFailed);  // the first has not kept the lock
    }
}

TEST_F(RecordLocks, ALackOfLocksIsAskedAboutOnlyOnRequest)
{
    EXPECT_TRUE(CheckFileLocksAvailable(database_, Asking::OfferRetry));
    SetLocksExhausted(true);
    EXPECT_FALSE(CheckFileLocksAvailable(database_, Asking::Silently));
    EXPECT_THAT(user_.boxes, IsEmpty());

    // The one scripted Retry leads to a second attempt, which fails as well and shows a second
    // box.
    user_.answers = {Answer::Retry};
    EXPECT_FALSE(CheckFileLocksAvailable(database_, Asking::OfferRetry));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Not enough file locks"), testing::_));
    EXPECT_EQ(ErrorCode, Error::None);
}

}  // namespace
}  // namespace qv
