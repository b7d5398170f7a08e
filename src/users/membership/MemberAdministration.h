#pragma once

// Who administers a database's members, and what every one of their dialogs does as it closes.

namespace qv {

class TDatabaseSession;

/// Only the database's manager and the Supervisor choose the manager, the members and who may change the
/// shared lists, and only in an open network database that was found with its own system: the ids of another
/// system's users mean nothing here. Anyone else gets Error::AccessFailure, untold, since the commands that
/// lead here are not offered to him.
[[nodiscard]] bool MayAdministerMembers(const TDatabaseSession& session);

/// Reads the current member's record again, so that what changed in the membership shows in his own lists.
/// A failure has been reported.
void ReloadCurrentMember(TDatabaseSession& session);

}  // namespace qv
