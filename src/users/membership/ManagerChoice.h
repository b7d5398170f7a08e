#pragma once

#include "users/membership/MemberRows.h"

#include <optional>
#include <vector>

namespace qv {

class TDatabaseSession;

/// The members who can manage the database, which Public cannot, and the row of the present manager.
struct ManagerForm {
    std::vector<MemberRow> rows;
    std::optional<int> managerRow;
};

/// Nothing when the user may not choose (MayAdministerMembers) or the users table cannot be read, which has
/// been reported.
std::optional<ManagerForm> PrepareManagerChoice(TDatabaseSession& session);

/// Makes the member in the users table's slot the manager in session.header: his member number, and the slot
/// of his user in the system's user name table, found by the user's id. Writing the header is the work of
/// the Database Options, which hold it under its modify lock. Error::RecordNotFound for a member who is
/// deleted, is Public, or whose user the system no longer has.
[[nodiscard]] bool ChooseManager(TDatabaseSession& session, int slot);

}  // namespace qv
