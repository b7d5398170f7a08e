#pragma once

#include "storage/PackedDate.h"
#include "storage/userdef/UserSlots.h"

#include <algorithm>
#include <string>

namespace qv {

/// What the main timer, the alarms and the notices share.
struct StatusBlock {
    /// Whose mailbox is checked. Every login sets it, a proxy's too.
    std::string loginName;

    /// The user's id in gUserProfile.userDefFile. It is kNoUserId when that system does not know him, and he
    /// works under Public's record.
    std::uint16_t userId = kNoUserId;

    /// The timer checks the mailbox once this time has come. Today with kNoTime means that nothing is due
    /// before tomorrow.
    PackedDateTime nextAlarm;

    /// Only ever brings the next check forward, so that no other workstation's clock can put it off.
    void ExpectAlarm(PackedDateTime time) { nextAlarm = std::min(nextAlarm, time); }
};

inline StatusBlock gStatusBlock;

/// Set during an alarm check, and by long jobs that must not be interrupted by one.
inline bool gAlarmBusy = false;

}  // namespace qv
