#pragma once

#include "storage/storfmgr/RecordLocks.h"

#include <optional>

// The records that Category Setup and Assignee Setup hold while they delete an item or change a default:
// the default-assignment counters, the set-up record of the class and the member's record. Other
// workstations may hold them for as long as a question is open, so these locks are tried a few times only.

namespace qv {

class TDatabaseSession;

/// Takes the lock, trying a few times. When another workstation holds the record the user is told so, and
/// ErrorCode is Error::LockFailed.
[[nodiscard]] bool TakeSetupLock(std::optional<TRecordLock>& lock, TDatabase& database, RecordId record,
                                 LockType type);

/// Reads session.member afresh under a modify lock that `lock` keeps. A failure leaves session.member as it
/// was.
[[nodiscard]] bool ReloadMemberForUpdate(TDatabaseSession& session, std::optional<TRecordLock>& lock);

/// Whether a failure was a refused lock, which the user has been told about.
bool WasLockRefused();

}  // namespace qv
