#pragma once

#include "entries/people/UsersTable.h"
#include "storage/Error.h"

namespace qv {

class TDatabaseSession;

enum class Admission {
    Checked,
    Quiet,  ///< for someone who is already at work: a non-member becomes Public without a word
};

/// The current user's slot in the users table, which is Public's for a non-member and in a single-user
/// database. A user who may not come in is told so (Error::AccessFailure). A slot that has the user's name
/// but not his id, or the other way round, is mended in the file and in `table`.
std::optional<int> CheckMembership(UsersTable& table, TDatabaseSession& session, Admission admission);

/// CheckMembership, and then session.member and gMemberNumber become that member's. A users table that
/// cannot be read is Error::ReadFailed.
[[nodiscard]] bool LoadCurrentMember(TDatabaseSession& session, Admission admission);

/// Tells the user that he is no member and may not come in; Error::AccessFailure.
Failure RefuseNonMember(const TDatabaseSession& session);

bool IsDatabaseManager(const TDatabaseSession& session);

}  // namespace qv
