#pragma once

namespace qv {

class TDatabaseSession;

enum class DeleteOutcome {
    Deleted,
    Refused,      ///< not by its manager, or another workstation has it open: it is open as before
    NotDeleted,   ///< its files would not go: it is open again, whole
    FilesRemain,  ///< it is gone, but some of its files could not be removed
};

/// Removes the open database's files, and its alarms from every mailbox of its system. Only its manager may,
/// and only while no other workstation has it open. The questions come first, from the caller.
///
/// The main store goes first: while it stays, nothing else is touched. Once it has gone, every other file is
/// removed that can be, and the user is told of those that remain. Refused or not deleted, the database is
/// open again afterwards, without a second question for its password; otherwise it is closed and the header
/// names no database.
DeleteOutcome DeleteDatabase(TDatabaseSession& session);

}  // namespace qv
