#pragma once

#include "entries/people/UsersTable.h"
#include "storage/userdef/UserSetupRecord.h"

// Granting and revoking membership.

namespace qv {

class TDatabaseSession;

inline constexpr MemberNumber kNoMemberNumber = 0xFFFF;

/// Makes the system user of the request a member, and notes his slot and member number in it. The user is
/// asked for the member's names unless the request has UserRequest::NoQuestions.
///
/// Look at the request as well as at the result. A full table is true, with UserResult::TableFull and
/// kNoMemberNumber. False comes with UserResult::Cancelled, DuplicateName or TableFull (the shared
/// assignees); or with the number of a member who was there already or has just been reinstated; or with
/// ErrorCode.
///
/// A caller may hold the modify lock on the users table. Writing the table ends it.
[[nodiscard]] bool AddDatabaseMember(TDatabaseSession& session, UserSetupRecord& request);

/// Marks a member as deleted in a table that was read under its modify lock, which is released whatever
/// happens. The Supervisor, Public and the database's manager stay: the user is told, and that is no failure.
[[nodiscard]] bool CheckNameDeletable(TDatabaseSession& session, int slot, UsersTable& table);

}  // namespace qv
