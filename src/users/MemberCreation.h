#pragma once

#include "entries/people/UsersTable.h"
#include "storage/userdef/UserSetupRecord.h"

namespace qv {

class TDatabaseSession;

/// Makes all records of the member for the request's free slot, notes his number in the request, and last
/// writes the table with him in it. The table was read under its modify lock. A failure frees the records
/// again. The current member stays who he is.
[[nodiscard]] bool CreateMemberRecords(TDatabaseSession& session, UsersTable table, UserSetupRecord& request);

}  // namespace qv
