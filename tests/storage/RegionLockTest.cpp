/*
 * Exercises locking of file regions between competitors. Within one process a second handle,
 * other_, plays the other workstation, and where both sides must run at once child processes do. A
 * test usually lets other_ take some bytes, calls LockRegion on file_, and then looks at the
 * result, at ErrorCode and at which bytes are still free. Lock mode, reader slot, file table and
 * messenger are globals that steer the code under test.
 */
#include "storage/RegionLock.h"

#include "platform/Clock.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "storage/LockDump.h"
#include "storage/Scoped.h"
#include "storage/SystemLockTable.h"
#include "support/ChildProcess.h"
#include "support/Sandbox.h"

#include <list>

namespace qv {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kBase = kFirstLockRange;

class RegionLock : public TSandbox {
protected:
    // file_ is initialised before this body runs and creates the file, which other_ then opens as
    // an existing one.
    RegionLock() { EXPECT_EQ(other_.Open(Path("A"), OpenMode::ReadWrite), FileError::None); }
    ~RegionLock() override { gFileTable = {}; }

    FileHandle Open() { return gFileTable.Open(Path("A"), OpenMode::OpenOrCreate).value(); }

    /// Whether another workstation could lock these bytes of the range now.
    bool IsFree(std::int64_t offset, std::int64_t length = 1)
    {
        const ByteRange range{kBase + offset, length};
        // Locks and at once unlocks, so the question leaves the range as it was.
        return other_.Lock(range) == LockResult::Granted && other_.Unlock(range);
    }

    const TScopedValue<unsigned> slot_{gReadLockSlot, 0};
    const FileHandle file_ = Open();
    TFile other_;
};

TEST_F(RegionLock, AReaderStartsAtItsSlotAndStaysInTheReadArea)
{
    // A slot up to 1016 is the first byte tried; 1017 and 1023 start four lower, at 1013 and 1019.
    // Taken bytes are passed over upwards: 7 and 8 lead to 9. With 1019 to 1022 taken the search
    // goes round to 0 and not on to 1023, which is outside the read area.
    const struct {
        unsigned slot;
        ByteRange taken;
        std::int64_t expected;
    } cases[] = {
        {0, {500, 1}, 0}, {1016, {500, 1}, 1016}, {1017, {500, 1}, 1013},
        {7, {7, 2}, 9},   {1023, {1019, 4}, 0},
    };
    for (const auto& [slot, taken, expected] : cases) {
        const ByteRange range{kBase + taken.start, taken.length};
        ASSERT_EQ(other_.Lock(range), LockResult::Granted);
        gReadLockSlot = slot;
        EXPECT_EQ(LockRegion(file_, kBase, RegionKind::Read), kBase + expected) << slot;
        // A reader has to unlock the position it was given, which may differ from both the base
        // and its slot.
        EXPECT_TRUE(UnlockRegion(file_, kBase + expected, RegionKind::Read));
        other_.Unlock(range);
    }
}

TEST_F(RegionLock, AWaitThatCouldNeverEndFailsAtOnce)
{
    ASSERT_TRUE(LockRegion(file_, kBase, RegionKind::Write));
    // The file itself holds the range, so waiting for it would last for ever.
    EXPECT_FALSE(LockRegion(file_, kBase, RegionKind::Write));
    EXPECT_FALSE(LockRegion(file_, kBase, RegionKind::Read));
    EXPECT_FALSE(LockRegion(FileHandle::Closed, 0, RegionKind::Header));
    EXPECT_FALSE(LockRegion(file_, -5, RegionKind::Modify));
    SetLocksExhausted(true);
    EXPECT_FALSE(LockRegion(file_, 0, RegionKind::Header));
    EXPECT_FALSE(LockRegion(file_, 0, RegionKind{5}));
    EXPECT_EQ(ErrorCode, Error::LockFailed);
    // Only the unknown kind is reported to the user; the other failures show in the result and in
    // ErrorCode.
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Bad argument in lock"));
    // Running out of locks must not be taken for a file system without locking, which would let
    // later calls through ungranted.
    EXPECT_TRUE(gFileTable.IsLockable(file_));

    EXPECT_FALSE(UnlockRegion(file_, kBase, RegionKind::Read));
    EXPECT_EQ(ErrorCode, Error::UnlockFailed);
}

TEST_F(RegionLock, WithoutLockingEverythingIsGranted)
{
    ASSERT_EQ(other_.Lock({kBase, 1}), LockResult::Granted);
    SetLockingSupported(false);
    EXPECT_TRUE(LockRegion(file_, kBase, RegionKind::Write));
    SetLockingSupported(true);
    // The mark belongs to the file and stays when locking works again. The next lock is therefore
    // granted although other_ holds its first byte, and an unlock without a lock succeeds.
    EXPECT_FALSE(gFileTable.IsLockable(file_));
    EXPECT_TRUE(LockRegion(file_, kBase, RegionKind::Write));
    EXPECT_TRUE(UnlockRegion(file_, 0, RegionKind::Header));
}

TEST_F(RegionLock, AProbeLeavesNothingLocked)
{
    gLockMode = LockMode::FailAtOnce;
    EXPECT_TRUE(LockRegion(file_, kBase, RegionKind::Probe));
    EXPECT_TRUE(IsFree(0, kLockRangeSize));

    ASSERT_EQ(other_.Lock({kBase + 9, 1}), LockResult::Granted);
    EXPECT_FALSE(LockRegion(file_, kBase, RegionKind::Probe));
    EXPECT_EQ(ErrorCode, Error::LockFailed);
    // Byte 9 stops the probe, and whatever it had locked below that byte must have been given
    // back.
    EXPECT_TRUE(IsFree(0, 9));
}

TEST_F(RegionLock, TheFailingModesGiveUpSilently)
{
    ASSERT_EQ(other_.Lock({kBase + 500, 1}), LockResult::Granted);
    for (const LockMode mode : {LockMode::FailAtOnce, LockMode::FewTries}) {
        gLockMode = mode;
        EXPECT_FALSE(LockRegion(file_, kBase, RegionKind::Write));
        // Cleared in each round, so that the second mode cannot pass on the error of the first.
        EXPECT_EQ(std::exchange(ErrorCode, Error::None), Error::LockFailed);
        EXPECT_TRUE(IsFree(0, 500));
    }
    EXPECT_EQ(user_.lockWaits, 0);
    EXPECT_FALSE(FileExists(LockDumpFile()));
}

TEST_F(RegionLock, ALongWaitIsShownOnceAndDumped)
{
    struct TReleasingMessenger : TRecordingMessenger {
        void BeginLockWait(std::string_view text) override
        {
            EXPECT_EQ(text, "Waiting for a locked record");
            TRecordingMessenger::BeginLockWait(text);
            // Closing the file drops its lock while the wait is being announced. Without this the
            // call below would wait for ever.
            holder->Close();
        }
        TFile* holder = nullptr;
    } releasing;
    releasing.holder = &other_;
    gMessenger = &releasing;
    ASSERT_EQ(other_.Lock({kBase, 1}), LockResult::Granted);

    SetClock(LocalTime{2031, 3, 9, 14, 5});
    const TScopedValue awaited(gAwaitedLock, {RegionKind::Modify, AwaitedLock::kSystemFile, 1234});
    const TScopedValue locks(gLockTable, {});
    // The second and fourth flags come out as Mics and WList, so the dump does not print them in
    // the order of the array.
    gLockTable.headerLocked = {false, true, false, true};
    gLockTable.Take({.recordNumber = 42, .mapper = 1, .count = 3, .lockKind = RegionKind::Read});
    gLockTable.Take({.recordNumber = 7, .modifyHeld = true, .lockKind = RegionKind::Write});
    const TScopedValue systemLocks(gSystemLockTable, {});
    gSystemLockTable.Record(FileHandle{5}, 1000, LockAction::Lock, RegionKind::Read);
    gSystemLockTable.Record(FileHandle{5}, 2000, LockAction::Lock, RegionKind::Modify);
    // Unlocking empties the entry for offset 1000 but does not remove it: the dump shows it as a
    // row of -1 ahead of the one for 2000.
    gSystemLockTable.Record(FileHandle{5}, 1000, LockAction::Unlock, RegionKind::Read);

    EXPECT_TRUE(LockRegion(file_, kBase, RegionKind::Modify));
    EXPECT_EQ(releasing.lockWaits, 1);
    EXPECT_EQ(releasing.status, "");
    EXPECT_THAT(std::string(AsText(ReadFile(Path(".local/state/quorvane/qvlocks.out")))),
                testing::StartsWith("3/9/2031  14:5\r\n\r\n"
                                    "Mapper Headers Locked: Entry N, Mics Y, WList Y, Word N\r\n\r\n"
                                    "                    Rec #  LockType  Mapper  Count\r\n"
                                    "                    -----  --------  ------  -----\r\n"
                                    "         Waiting for 1234    M        10  (System file lock)\r\n"
                                    "                       42   R          1      3\r\n"
                                    "                        7   WM         0      1\r\n"
                                    "\r\n\r\n-----------System Table-----------\r\n\r\n"
                                    "                            FH    Offset  LockType\r\n"
                                    "                    ------------------------------\r\n"
                                    "                            -1        -1?\r\n"
                                    "                             5      2000M\r\n"));
}

TEST_F(RegionLock, ReadersWhoAreHardlyEverAllGoneDoNotStarveAWriter)
{
    // Eight readers each hold a byte for 1 to 1.7 ms and pause for 0.2 ms. The whole range is
    // hardly ever free at one moment, so a writer that waited for such a moment would run out of
    // tries.
    std::list<TChildProcess> readers;
    for (unsigned slot = 0; slot < 800; slot += 100) {
        readers.emplace_back([&](const TProcessLink& parent) {
            gReadLockSlot = slot;
            // Each child opens the file for itself, so its locks compete with those of the parent.
            const FileHandle own = Open();
            parent.Signal();
            while (!parent.AwaitSignal(0ms)) {
                const std::int64_t position = LockRegion(own, kBase, RegionKind::Read).value();
                Delay(1ms + slot * 1us);
                UnlockRegion(own, position, RegionKind::Read);
                Delay(200us);
            }
            return true;
        });
        ASSERT_TRUE(readers.back().AwaitSignal());
    }

    // Set after the children have started, so it applies to the writer in this process alone.
    gLockMode = LockMode::FewTries;
    ASSERT_TRUE(LockRegion(file_, kBase, RegionKind::Write));
    // Comes before the signals, because a reader still waiting for its lock cannot look for one.
    UnlockRegion(file_, kBase, RegionKind::Write);
    for (TChildProcess& reader : readers) {
        reader.Signal();
        EXPECT_TRUE(reader.Succeeds());
    }
}

TEST_F(RegionLock, AWaitingWriterLetsReadersThroughNowAndThen)
{
    ASSERT_EQ(other_.Lock({kBase + 500, 1}), LockResult::Granted);
    TChildProcess writer([&] { return LockRegion(Open(), kBase, RegionKind::Write).has_value(); });
    // Byte 0 becomes taken once the child has begun to lock the range; byte 500 keeps it from
    // finishing.
    while (IsFree(0))
        Delay(100us);

    gLockMode = LockMode::FewTries;
    const auto position = LockRegion(file_, kBase, RegionKind::Read);
    // With only a few tries, the reader gets in only if the waiting writer lets go of the read
    // area from time to time.
    ASSERT_TRUE(position);
    UnlockRegion(file_, *position, RegionKind::Read);
    other_.Close();
    EXPECT_TRUE(writer.Succeeds());
}

}  // namespace
}  // namespace qv
