#pragma once

#include <string_view>

namespace qv {

class TDatabaseSession;

/// Only the manager of the open database may rename or delete it. Anyone else is told so, and false.
[[nodiscard]] bool MayRenameOrDeleteDatabase(const TDatabaseSession& session);

/// Gives the files of the open database a new directory and name (ANSI). Every file moves as it is, none is
/// ever replaced: a database of that name, of this version or of 2.0, is refused before anything moves. So is
/// a database that another workstation has open.
///
/// Success leaves the database closed and session.header naming it under its new name, for the caller to
/// open. The recent-database entry and the alarms that named it name it anew. A failure is reported; the
/// files that had moved go back, and the database is open again under its old name unless that fails too.
/// A new name equal to the old one but for case is a rename; the same name is a success without a move.
[[nodiscard]] bool RenameDatabase(TDatabaseSession& session, std::string_view directory,
                                  std::string_view name);

/// Tells the open database that its system's user-definition file now lies in `location`: a directory that
/// holds a user-definition file with the database's system id. The header is written at once. Where it is
/// already, nothing changes. False, with nothing changed, for any other directory; the caller tells the
/// user.
[[nodiscard]] bool SetSystemLocation(TDatabaseSession& session, std::string_view location);

}  // namespace qv
