#pragma once

#include <string_view>

namespace qv {

class TDatabaseSession;

struct OpenOptions {
    bool remember = false;  ///< puts it first among the user's recent databases
    bool resetViews = true;

    /// After a rename or a deletion was refused: the database's password is not asked for again, and nobody
    /// is turned away.
    bool reopening = false;
};

/// Opens the database whose directory and name are in session.header, for the current user. One that is open
/// is closed first. A failure leaves it closed, and the header, the system file and the user as they were.
/// ErrorCode then tells the cases apart:
///
///     AccessFailure    no member, a wrong database or member password, or no system file
///     PasswordFailure  a wrong login password
///     OpenFailed       another version, or a conversion that was declined or failed
///     ReadFailed       the users table or the lists
///     below 100        the FileError of a file that would not open
[[nodiscard]] bool OpenDatabase(TDatabaseSession& session, OpenOptions options = {});

/// OpenDatabase for one that the user has chosen; the name is in ANSI. After any failure but
/// Error::AccessFailure the user is told, and the header names no database.
[[nodiscard]] bool OpenDatabaseByPath(TDatabaseSession& session, std::string_view directory,
                                      std::string_view name, OpenOptions options = {});

/// Keeps the header, and the system file open. False when a last write or flush failed; the database is
/// closed all the same.
bool CloseDatabase(TDatabaseSession& session);

/// Shows whether the current user has new messages.
[[nodiscard]] bool LoadNewMessageFlag(TDatabaseSession& session);

}  // namespace qv
