/*
 * Checks what happens to locks, cached pages and the cursor when an index has more than one user.
 * A second Workstation on the same files, or a child process, plays the other user. The lock on
 * the header record stands for the whole index, and a counter in that header tells a workstation
 * that its cached pages are out of date.
 */
#include "IndexFixture.h"
#include "platform/Faults.h"
#include "storage/Scoped.h"
#include "support/ChildProcess.h"

#include <list>

namespace qv {

using testing::ElementsAre;

namespace {

class KeyLocking : public TKeyIndexTest {
protected:
    LockType RecordLock(IndexKind index) const
    {
        return GetRecordLockState(database_, Mapper::Misc, HeaderRecordOf(index));
    }
};

}  // namespace

TEST_F(KeyLocking, KeepsTheCacheWhileTheIndexIsUnchanged)
{
    Fill(kSerialIndex, 1, 600);
    ASSERT_EQ(EntryOf(keys_.Find(Key(100), Skip::Nothing)), 10);
    const TIndexLock lock(keys_, kSerialIndex, LockType::Read);

    // Counted only after the lock is taken, since taking it may read the header. While it is held
    // nobody else can change the index, so Next has to manage with the cached pages.
    const long reads = CountFileActivity().reads;
    EXPECT_EQ(EntryOf(keys_.Next(Skip::Nothing)), 11);
    EXPECT_EQ(CountFileActivity().reads, reads);
}

TEST_F(KeyLocking, CursorKeepsItsPlaceWhenAnotherWorkstationChangesTheIndex)
{
    // These 508 keys fill one page, and the next insert moves entry 301 to a new one. The cursor
    // must therefore find its place by key and not by slot, even after the entry it stands on has
    // been deleted.
    Fill(kSerialIndex, 1, 508);
    Workstation other(path_);

    ASSERT_EQ(EntryOf(keys_.Find(Key(3000), Skip::Nothing)), 300);
    ASSERT_TRUE(other.keys.Insert(kSerialIndex, Key(3005), 900));  // splits the page
    EXPECT_EQ(EntryOf(keys_.Next(Skip::Nothing)), 900);

    ASSERT_TRUE(other.keys.Delete(Key(3005), 900));
    EXPECT_EQ(EntryOf(keys_.Prev(Skip::Nothing)), 300);
    ASSERT_TRUE(other.keys.Delete(Key(3000), 300));
    EXPECT_EQ(EntryOf(keys_.Next(Skip::Nothing)), 301);

    ASSERT_EQ(EntryOf(keys_.Find(Key(5080), Skip::Nothing)), 508);
    // This leaves the cursor behind entry 508. Touch then makes the cached pages out of date
    // without changing a key, and Prev must still give 508, not 507.
    ASSERT_EQ(FailureOf(keys_.Next(Skip::Nothing)), Error::RecordNotFound);
    ASSERT_TRUE(other.keys.Touch(kSerialIndex));
    EXPECT_EQ(EntryOf(keys_.Prev(Skip::Nothing)), 508);
}

TEST_F(KeyLocking, SelectUnderTheCallersLockSeesChangesAndLeavesNoMark)
{
    Fill(kUniqueIndex, 1, 1);
    Workstation other(path_);
    ASSERT_TRUE(other.keys.Insert(kUniqueIndex, Key(20), 2));
    {
        // This lock is taken past keys_, which must still notice entry 2 and must not release the
        // lock after its insert. If keys_ took the lock for its own, LockHeld would still report
        // it after the block.
        const TRecordLock lock(database_, Mapper::Misc, HeaderRecordOf(kUniqueIndex), LockType::Write);
        ASSERT_TRUE(keys_.Select(kUniqueIndex));
        ASSERT_TRUE(keys_.Insert(Key(30), 3));
        EXPECT_EQ(RecordLock(kUniqueIndex), LockType::Write);
    }
    EXPECT_EQ(keys_.LockHeld(kUniqueIndex), LockType::None);

    ASSERT_TRUE(other.keys.Insert(Key(40), 4));
    EXPECT_THAT(Walk(Skip::Nothing), ElementsAre(1, 2, 3, 4));
}

TEST_F(KeyLocking, GuardsReleaseOnlyWhatTheyTook)
{
    {
        const TIndexLock outer(keys_, IndexKind::Person, LockType::Write);
        ASSERT_TRUE(keys_.Insert(IndexKind::Zip, Key(1), 1));
        EXPECT_EQ(RecordLock(IndexKind::Zip), LockType::None);

        // The inner guard asks for less than is held already, so its end must neither release the
        // write lock nor lower it.
        EXPECT_TRUE(TIndexLock(keys_, IndexKind::Person, LockType::Read));
        EXPECT_EQ(keys_.CurrentIndex(), IndexKind::Person);
        EXPECT_EQ(RecordLock(IndexKind::Person), LockType::Write);
    }
    EXPECT_EQ(RecordLock(IndexKind::Person), LockType::None);
}

TEST_F(KeyLocking, AReadLockKeepsEveryWriterOut)
{
    Workstation other(path_);
    // Makes a refused lock fail instead of wait. keys_ is refused as well: SwitchIndex gave it a
    // read lock, and Insert does not raise that to a write lock.
    const TScopedValue noWaiting(gLockMode, LockMode::FailAtOnce);
    ASSERT_TRUE(keys_.SwitchIndex(std::nullopt, kSerialIndex));

    const long writes = CountFileActivity().writes;
    EXPECT_EQ(FailureOf(keys_.Insert(Key(1), 1)), Error::LockFailed);
    EXPECT_EQ(FailureOf(other.keys.Insert(kSerialIndex, Key(1), 1)), Error::LockFailed);
    EXPECT_EQ(FailureOf(other.keys.Touch(kSerialIndex)), Error::LockFailed);
    EXPECT_EQ(CountFileActivity().writes, writes);

    ASSERT_TRUE(keys_.SwitchIndex(kSerialIndex, std::nullopt));
    EXPECT_TRUE(other.keys.Insert(kSerialIndex, Key(1), 1));
}

TEST_F(KeyLocking, TouchCountsAChangeOfAnyIndex)
{
    const TIndexLock lock(keys_, kSerialIndex, LockType::Write);
    ASSERT_TRUE(keys_.Touch(IndexKind::Sent));
    ASSERT_TRUE(keys_.Touch(kSerialIndex));
    ASSERT_TRUE(keys_.Insert(Key(1), 1));

    // Sent is counted although the lock is on another index. The serial index has two changes, one
    // from Touch and one from Insert.
    EXPECT_EQ(keys_.ReadHeaderWord(IndexKind::Sent), 1U);
    EXPECT_EQ(Stored(HeaderRecordOf(IndexKind::Sent)).size(), 60U);
    EXPECT_EQ(keys_.ReadHeaderWord(kSerialIndex), 2U);
}

TEST_F(KeyLocking, ResetForgetsADatabaseWithTheSameCounters)
{
    Fill(kSerialIndex, 1, 1);
    Show({1});
    keys_.BuildVisibleMask();

    ASSERT_TRUE(CloseDatabaseFiles(database_));
    ASSERT_TRUE(CreateDatabaseFiles(database_, Path("NEXT")) && OpenDatabaseFiles(database_, Path("NEXT")));
    ASSERT_TRUE(CreateKeyIndexHeaders(database_));
    // Both databases have now seen one insert, so their counters are equal and cannot tell them
    // apart. Only Reset keeps the old pages and visible counts from being used for the new files.
    ASSERT_TRUE(TKeyIndex(database_).Insert(kSerialIndex, Key(20), 2));
    keys_.Reset();

    ASSERT_TRUE(keys_.SwitchIndex(std::nullopt, kSerialIndex));
    EXPECT_EQ(keys_.VisibleCount(), 0);
    EXPECT_THAT(Walk(Skip::Nothing), ElementsAre(2));
}

TEST_F(KeyLocking, ProcessesThatChangeOneIndexAtOnceLoseNoKey)
{
    constexpr int kProcesses = 4;
    constexpr int kEntries = 1800;
    std::list<TChildProcess> children;
    for (int first = 1; first <= kProcesses; ++first) {
        // The children are all started before the first is waited for, so that they overlap. Their
        // keys repeat after 50 entries, which makes them compete for the serials of equal keys
        // too.
        children.emplace_back([&, first] {
            Workstation own(path_);
            for (RecordId entry = first; entry <= kEntries; entry += kProcesses) {
                EXPECT_EQ(own.keys.Insert(kSerialIndex, Key(entry % 50), entry), entry);
                EXPECT_TRUE(entry % 3 != 0 || own.keys.Delete(Key(entry % 50), entry));
            }
            return true;
        });
    }
    for (TChildProcess& child : children)
        EXPECT_TRUE(child.Succeeds());

    // Every third entry was deleted again, which leaves 1800 - 600 = 1200.
    EXPECT_EQ(InspectIndex(database_, kSerialIndex).items.size(), kEntries * 2 / 3);
}

}  // namespace qv
