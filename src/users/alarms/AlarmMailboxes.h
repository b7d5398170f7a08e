#pragma once

#include "entries/Services.h"

namespace qv {

class TDatabaseSession;

/// Delivers the alarms of the session's entries to the mailboxes of all whom they concern. Make it
/// session.services.alarms.
///
/// A mailbox that is out of reach is passed over, and so is an alarm that is on show. An operation fails only
/// when the users or the entry's series cannot be read, and then no mailbox was touched.
class TAlarmMailboxes : public TAlarms {
public:
    explicit TAlarmMailboxes(TDatabaseSession& session) : session_(session) {}

    /// Only members who may view the entry, and have not been revoked, get its alarm.
    bool PostEntryAlarms(const TEntry& entry) override;
    bool CancelEntryAlarms(const TEntry& entry) override;
    bool RefreshEntryAlarms(const TEntry& entry) override;
    bool PostMessageAlarms(const TEntry& entry) override;

    /// Missed alarms are dropped without ringing, or if they recur moved to their first day from today on.
    void RebuildUserAlarms() override;

private:
    TDatabaseSession& session_;
};

}  // namespace qv
