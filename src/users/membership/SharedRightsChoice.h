#pragma once

#include "users/membership/MemberRows.h"

#include <optional>
#include <vector>

namespace qv {

class TDatabaseSession;

/// The members whose right to add and change shared assignees and categories can be given or taken, and
/// whether each has it now. The Supervisor and the manager always have it, Public never, and the current
/// member is the one or the other: none of them is offered.
struct SharedRightsForm {
    std::vector<AssigneeRow> rows;
    std::vector<bool> hasRight;  ///< one for each row
};

/// Nothing when the user may not choose (MayAdministerMembers) or the lists or the rights cannot be read.
std::optional<SharedRightsForm> PrepareSharedRights(TDatabaseSession& session);

/// Gives the right to exactly the members among these assignees, beside the Supervisor and the manager. The
/// rights are read again under their modify locks first, so that what another workstation has written since
/// (a new member's entry in the second set) stays. A refused lock is Error::LockFailed, untold.
[[nodiscard]] bool SaveSharedRights(TDatabaseSession& session, const std::vector<int>& members);

}  // namespace qv
