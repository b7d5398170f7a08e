#pragma once

#include <string>

namespace qv {

class TDatabaseSession;

struct NewDatabase {
    std::string directory;
    std::string name;  ///< in ANSI
    bool network = false;
};

/// Makes an empty database of the workstation's system, with the Supervisor, Public and in a network database
/// the current user as its members. If he is a member of the open database he keeps the name that he has
/// there. That one is closed first.
///
/// The new database is flushed and closed, and session.header names it for OpenDatabase. A failure is
/// reported, removes the files that were made, and leaves the header and the system file as they were.
[[nodiscard]] bool CreateDatabase(TDatabaseSession& session, const NewDatabase& database);

}  // namespace qv
