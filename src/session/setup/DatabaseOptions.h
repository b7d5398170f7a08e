#pragma once

#include "storage/DatabaseHeader.h"
#include "users/setup/SetupLock.h"

#include <string>

namespace qv {

class TDatabaseSession;

/// What those who are no members may do with the public entries of a network database.
enum class PublicAccess { None, View, AddModifyView };

PublicAccess GetPublicAccess(const DatabaseHeader& header);
void SetPublicAccess(DatabaseHeader& header, PublicAccess access);

/// The first quarter's first day, stored as month * 100 + day, as the two lists of its page choose it: a
/// month 0-11 and a day 0-27. Whatever lies outside them counts as the first.
int QuarterStartMonth(std::uint16_t quarterStart);
int QuarterStartDay(std::uint16_t quarterStart);
std::uint16_t MakeQuarterStart(int month, int day);

/// Holds the open database's header record under its modify lock from Open to Commit or Cancel, so that a
/// second manager cannot change the options meanwhile. The session's header is brought up to date from the
/// file, except for where the session found the database and its system: the stored directory and name go
/// stale when the files are moved, renamed or copied, and the session's are the real ones.
class TDatabaseOptionsSetup {
public:
    /// Of gDatabase.
    TDatabaseOptionsSetup();
    explicit TDatabaseOptionsSetup(TDatabaseSession& session);
    TDatabaseOptionsSetup(const TDatabaseOptionsSetup&) = delete;
    TDatabaseOptionsSetup& operator=(const TDatabaseOptionsSetup&) = delete;
    ~TDatabaseOptionsSetup();

    /// Only the database's manager and the Supervisor may change a network database's options
    /// (Error::AccessFailure, untold).
    SetupOpening Open();

    /// The header as Open refreshed it: what the dialog edits.
    const DatabaseHeader& Form() const;

    /// The password from before Open, which the Password page asks for.
    const StoredPassword& SavedPassword() const { return saved_.password; }

    /// The Membership and Rights/Access pages belong to a network database that was found with its own
    /// system.
    bool HasMembershipPages() const;

    /// The login name of the database's manager in the system's user name table; empty when it cannot be
    /// read.
    std::string ManagerName() const;

    /// Takes the password, the quarter start, the rights of non-members and of new entries, and the manager
    /// from the form and writes them, ending the lock. A changed quarter start moves the quarterly series;
    /// when that fails, the old quarter start stays. The menus then follow the options. False when the write
    /// failed.
    bool Commit(const DatabaseHeader& form);

    /// Releases the lock and puts the session's header back as it was before Open.
    void Cancel();

private:
    TDatabaseSession& session_;
    DatabaseHeader saved_;
    DatabaseHeader stored_;
    bool holding_ = false;
};

}  // namespace qv
