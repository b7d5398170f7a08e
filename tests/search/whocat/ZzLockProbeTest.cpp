/*
 * Measures how long a read of one record takes while a second process holds a write lock on it,
 * then tries to take a write lock on that record too. The two results are printed, not asserted.
 * Signals fix the order: the child locks, the parent reads and tries, the child lets go.
 */
#include "ListsFixture.h"
#include "entries/people/Counters.h"
#include "search/whocat/SetupLocks.h"
#include "storage/Scoped.h"
#include "support/ChildProcess.h"

#include <chrono>

namespace qv {
namespace {

using ZzLockProbe = TListsTest;

TEST_F(ZzLockProbe, Probe)
{
    ASSERT_TRUE(SaveMemberRecord(session_));
    for (const LockMode mode : {LockMode::Wait}) {
        TChildProcess other([&](const TProcessLink& test) {
            const bool opened = station_.OpenAs("Supervisor");
            const TRecordLock lock(session_.engine, Mapper::Misc, misc::kDefaultAssignmentCounters,
                                   LockType::Write);
            // The lock is a local of this lambda, so it stays held until the parent's signal ends
            // the wait below.
            test.Signal();
            return opened && lock && test.AwaitSignal();
        });
        ASSERT_TRUE(other.AwaitSignal());
        const auto start = std::chrono::steady_clock::now();
        bool read;
        {
            const TScopedValue scoped(gLockMode, mode);
            read = ReadDefaultAssignmentCounters(database_, LockType::Read).has_value();
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        std::optional<TRecordLock> lock;
        const bool locked = TakeSetupLock(lock, database_, misc::kDefaultAssignmentCounters, LockType::Write);
        std::printf("mode=%x read=%d after %lld ms, locked=%d\n", unsigned(mode), read, (long long)ms, locked);
        // Gives up the parent's own lock, if it got one, before the child is let go.
        lock.reset();
        other.Signal();
        std::printf("child %d, lock waits announced %d: %s\n", int(other.Wait()), user_.lockWaits, user_.status.c_str());
        user_.boxes.clear();
    }
}

}  // namespace
}  // namespace qv
