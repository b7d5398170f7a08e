#pragma once

#include "storage/RegionLock.h"
#include "storage/Scoped.h"

// The set-up dialogs hold the stored records that they edit under their modify locks, from opening to OK or
// Cancel, so that the same user on a second workstation, or a second manager, cannot edit them at the same
// time. Such a one is not kept waiting: after a few tries he is told that the area is in use, and the dialog
// does not open.

namespace qv {

enum class SetupOpening {
    Opened,
    InUse,   ///< the user has been told
    Failed,  ///< the stored-record layer has told the user, or there was nothing to tell
};

/// Gives up on a lock after a few tries, for as long as it lives.
class TSetupLockMode {
public:
    TSetupLockMode() : mode_(gLockMode, LockMode::FewTries) {}

private:
    TScopedValue<LockMode> mode_;
};

/// For a read that failed: message 129 when the lock was refused. ErrorCode is cleared either way.
SetupOpening RefuseOpening();

}  // namespace qv
