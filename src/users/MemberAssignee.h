#pragma once

#include "entries/people/UsersTable.h"
#include "storage/UndoLog.h"
#include "storage/userdef/UserSetupRecord.h"

namespace qv {

class TDatabaseSession;

/// Gives a new member his own shared assignee, whose number becomes the request's member number, and the
/// right to change the shared lists. Taken back, the name stays as an ordinary assignee, which the next
/// attempt can use.
[[nodiscard]] bool AddSharedAssigneeForMember(TDatabaseSession& session, const UsersTable& table,
                                              UserSetupRecord& request, TUndoLog& undo);

}  // namespace qv
