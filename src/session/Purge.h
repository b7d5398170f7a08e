#pragma once

namespace qv {

class TDatabaseSession;

/// Deletes everybody's Schedule entries that are more than 60 days old and lack "Keep After 60 Days". An
/// entry that is locked or cannot be deleted waits for the next time. ErrorCode stays as it is.
void PurgeOldEntries(TDatabaseSession& session);

}  // namespace qv
