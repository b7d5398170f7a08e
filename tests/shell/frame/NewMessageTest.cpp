/*
 * Checks how the frame takes the current user out of the set of users with new messages, a single
 * record that workstations share. The tests write the set, clear through the frame and read the
 * record back with Marked(). In the second one a child process holds the modify lock, and signals
 * fix the order: the child locks, the frame tries and fails, the child writes, the frame succeeds.
 */
#include "entries/DatabaseSession.h"
#include "shell/frame/MainFrame.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/storfmgr/RecordTypes.h"
#include "storage/userdef/UserProfile.h"
#include "support/ChildProcess.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

class NewMessageBit : public TNetworkDatabaseTest {
protected:
    static constexpr int kAnnSlot = 2;
    static constexpr int kBobSlot = 3;
    static constexpr int kCySlot = 4;

    // A record that cannot be read counts as an empty set. The sets expected below are not empty,
    // so a failed read still fails the test.
    static UserSet Marked()
    {
        return ReadPlain<UserSet>(gDatabase.engine, misc::kNewMessageSet, LockType::Read).value_or(UserSet{});
    }
};

TEST_F(NewMessageBit, IsClearedForTheCurrentUserOnly)
{
    ASSERT_EQ(gUserNumber, kAnnSlot);
    ASSERT_TRUE(WritePlain(gDatabase.engine, misc::kNewMessageSet, RecordTypeCode::NewMessageSet,
                           UserSet::Of({kAnnSlot, kCySlot})));
    TMainFrame frame;
    EXPECT_TRUE(frame.ClearNewMessageBit());
    EXPECT_EQ(Marked(), UserSet::Of({kCySlot}));
    // A lock left behind would keep other workstations from marking messages.
    EXPECT_EQ(GetRecordLockState(gDatabase.engine, Mapper::Misc, misc::kNewMessageSet), LockType::None);

    // Read messages turn the flag off through the frame's service; a user without a slot reads the Public
    // user's.
    constexpr int kPublicSlot = 1, kNoSlot = 2046;
    ASSERT_TRUE(WritePlain(gDatabase.engine, misc::kNewMessageSet, RecordTypeCode::NewMessageSet,
                           UserSet::Of({kPublicSlot, kAnnSlot, kCySlot})));
    gDatabase.services.frame->SetNewMessageFlag(false);
    EXPECT_EQ(Marked(), UserSet::Of({kPublicSlot, kCySlot}));
    {
        // Replaces the user number for this block only. Slot 2046 falls back to slot 1, so {1, 4}
        // becomes {4}.
        const TScopedValue outsider(gUserNumber, kNoSlot);
        gDatabase.services.frame->SetNewMessageFlag(false);
    }
    EXPECT_EQ(Marked(), UserSet::Of({kCySlot}));
}

TEST_F(NewMessageBit, WaitsForAnotherWorkstationThatIsMarkingMessages)
{
    ASSERT_TRUE(WritePlain(gDatabase.engine, misc::kNewMessageSet, RecordTypeCode::NewMessageSet,
                           UserSet::Of({kAnnSlot})));
    // Bob marks a new message for Cy under the record's modify lock, as saving does.
    TChildProcess bob([&](const TProcessLink& parent) {
        if (!station_.OpenAs("BOB"))
            return false;
        TRecordLock lock(gDatabase.engine, Mapper::Misc, misc::kNewMessageSet, LockType::Modify);
        // Read without a lock of its own, because the modify lock above already covers the record.
        auto marked = ReadPlain<UserSet>(gDatabase.engine, misc::kNewMessageSet, LockType::None);
        if (!lock || !marked)
            return false;
        parent.Signal();
        if (!parent.AwaitSignal())
            return false;
        // Bob adds to the copy he read earlier, {2}, and writes {2, 4}. Had the frame cleared
        // Ann's bit in between, this write would bring it back.
        marked->Add(kCySlot);
        return WritePlain(gDatabase.engine, misc::kNewMessageSet, RecordTypeCode::NewMessageSet, *marked);
    });
    ASSERT_TRUE(bob.AwaitSignal());

    TMainFrame frame;
    {
        // Bob keeps the lock until he is signalled below, so an attempt that waited for it would
        // hold up both processes.
        const TScopedValue failAtOnce(gLockMode, LockMode::FailAtOnce);
        EXPECT_FALSE(frame.ClearNewMessageBit());
    }
    EXPECT_EQ(Marked(), UserSet::Of({kAnnSlot}));

    bob.Signal();
    ASSERT_TRUE(bob.Succeeds());
    EXPECT_TRUE(frame.ClearNewMessageBit());
    EXPECT_EQ(Marked(), UserSet::Of({kCySlot}));
}

}  // namespace
}  // namespace qv
