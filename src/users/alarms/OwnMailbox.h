#pragma once

#include "users/alarms/Mailbox.h"

namespace qv {

class TDatabaseSession;

/// Lets `work` have the current user's mailbox, and then takes the next alarm time from it. A mailbox that is
/// out of reach has no alarm today. ErrorCode stays as it is.
void UpdateOwnMailbox(const TDatabaseSession& session, const std::function<void(TMailbox&)>& work);

}  // namespace qv
