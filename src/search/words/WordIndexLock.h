#pragma once

#include "entries/DatabaseSession.h"

namespace qv {

/// Read-locks the word directory. While another user is indexing, asks that workstation to stop and offers
/// this user Retry; Cancel is Error::LockFailed.
[[nodiscard]] bool WordIndexLockForSearch(TDatabaseSession& session);

}  // namespace qv
