/*
 * Takes the record locks that a set-up run holds and tells the user when one is refused. The lock
 * goes into the caller's optional, so the caller decides how long it lasts. ReloadMemberForUpdate
 * builds on TakeSetupLock, and WasLockRefused reads the global ErrorCode, so it has to be asked
 * before another storage call changes that.
 */
#include "search/whocat/SetupLocks.h"

#include "entries/DatabaseSession.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"

namespace qv {

bool TakeSetupLock(std::optional<TRecordLock>& lock, TDatabase& database, RecordId record, LockType type)
{
    const TScopedValue patience(gLockMode, LockMode::FewTries);
    if (lock.emplace(database, Mapper::Misc, record, type))
        return true;
    // emplace leaves the optional engaged even when the lock was refused, so it is emptied here: a
    // filled optional then means a held lock.
    lock.reset();
    if (ErrorCode == Error::LockFailed)
        ShowMessageRes(StringId::ActivityPreventsAction, Severity::Warning,
                       LoadString(StringId::LockFailedCaption));
    return false;
}

bool ReloadMemberForUpdate(TDatabaseSession& session, std::optional<TRecordLock>& lock)
{
    if (!TakeSetupLock(lock, session.engine, session.member.record, LockType::Modify))
        return false;
    // The modify lock taken above already covers the record, so the read asks for none of its own.
    const auto stored = ReadMemberRecord(session.engine, session.member.record, LockType::None);
    if (!stored) {
        lock.reset();
        return false;
    }
    session.member = *stored;
    return true;
}

bool WasLockRefused()
{
    return ErrorCode == Error::LockFailed;
}

}  // namespace qv
