#pragma once

#include "entries/people/Members.h"

#include <optional>
#include <string>

// Adding a user of an export file, who is no member here, to the system and to the open database.
namespace qv {

class TDatabaseSession;

/// The user as the export file names him.
struct ImportedUser {
    std::string loginName;    ///< up to 8 characters
    std::string displayName;  ///< his shared assignee name in the file, up to 12
    std::string fullName;     ///< that name's description, up to 60
};

/// Only the Supervisor of the open network database adds users; everyone else may only assign or skip.
bool MayAddImportedUsers(const TDatabaseSession& session);

/// Makes the user a system user, unless one of his name exists, and then a member of the open database,
/// without asking for his names. His member number, or nothing when that was refused or failed: someone else
/// than the Supervisor, a full table, a user who is a member already. ErrorCode says why when a file failed.
std::optional<MemberNumber> AddImportedUser(TDatabaseSession& session, const ImportedUser& user);

}  // namespace qv
