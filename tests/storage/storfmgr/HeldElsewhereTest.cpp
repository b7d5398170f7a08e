/*
 * Prints what two reads in a row do to the locks of one record, for each combination of a lock
 * held beforehand and the lock types of the two reads. A second database opened on the same files
 * shows what could still be locked from there. The results go to the output and are not compared
 * with expected values.
 */
#include "EngineTest.h"
#include "storage/Scoped.h"
#include "support/ChildProcess.h"

namespace qv {
namespace {

using enum LockType;
using HeldElsewhere = TEngineTest;

TEST_F(HeldElsewhere, Probe)
{
    const RecordId record = Add(Pattern(40));
    TDatabase other;
    ASSERT_TRUE(OpenDatabaseFiles(other, path_));
    gLockMode = LockMode::FailAtOnce;
    const auto otherCan = [&](LockType t) {
        gReadLockSlot = 100;
        const TRecordLock lock(other, Mapper::Misc, record, t);
        gReadLockSlot = 0;
        return int(bool(lock));
    };
    for (const LockType held : {None, Read, Modify, Write})
        for (const LockType readWith : {None, Read, Modify, Write})
            for (const LockType read2 : {None, Read, Modify, Write}) {
                std::ignore = LockRecord(database_, Mapper::Misc, record, held);
                const bool r1 = ReadRecord(database_, Mapper::Misc, record, readWith).has_value();
                const bool r2 = ReadRecord(database_, Mapper::Misc, record, read2).has_value();
                const LockType state = GetRecordLockState(database_, Mapper::Misc, record);
                // An otherCan call has given its lock back when it returns, so the order in which
                // the arguments are evaluated does not matter.
                std::printf("held=%d read %d:%d then %d:%d state=%d levels=%d otherRead=%d otherMod=%d otherWrite=%d\n",
                            int(held), int(readWith), r1, int(read2), r2, int(state),
                            gLockTable.Records().empty() ? 0 : gLockTable.Records().back().count, otherCan(Read),
                            otherCan(Modify), otherCan(Write));
                // Locks nest, so one unlock might not free the record.
                while (GetRecordLockState(database_, Mapper::Misc, record) != None)
                    UnlockRecord(database_, Mapper::Misc, record);
                if (otherCan(Write) != 1)
                    std::printf("  LEFT BEHIND\n");
                user_.boxes.clear();
            }
}

}  // namespace
}  // namespace qv
