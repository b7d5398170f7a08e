#pragma once

#include "storage/userdef/UserSetupRecord.h"
#include "users/membership/MemberRows.h"
#include "users/setup/SetupLock.h"

#include <optional>
#include <vector>

namespace qv {

class TDatabaseSession;
class TUserNameTable;

/// What the Database Membership dialog does: makes system users members of the open database and takes
/// their membership away again. From Open until it goes, it holds the users table under its modify lock, so
/// that nobody else changes the membership meanwhile; logging in still reads it. On going it reads the
/// current member's record again and releases the table.
///
/// A revoked member is only marked deleted: his records, entries and number stay, he opens the database as
/// one who is no member, and granting him membership again offers to reinstate him.
class TMembershipEditor {
public:
    explicit TMembershipEditor(TDatabaseSession& session);
    TMembershipEditor(const TMembershipEditor&) = delete;
    TMembershipEditor& operator=(const TMembershipEditor&) = delete;
    ~TMembershipEditor();

    /// Refused as MayAdministerMembers says (Failed). A table that another workstation holds is InUse, and
    /// the user has been told.
    SetupOpening Open();
    bool IsOpen() const { return table_.has_value(); }

    /// The members, and Public while those who are no members have access to the database.
    std::vector<MemberRow> Members() const;

    /// Makes the user in the slot of the system's user name table a member, asking for the name of his
    /// shared assignee; a member is told that he is one already, and a revoked member is offered to be
    /// reinstated. Then the table is read again, and false means that it could not be: the editor is then
    /// closed.
    [[nodiscard]] bool Grant(const TUserNameTable& users, int user);

    /// Marks the member in the users table's slot deleted. The Supervisor, Public and the manager stay, and
    /// the user is told "This name cannot be deleted.". Then as for Grant.
    [[nodiscard]] bool Revoke(int slot);

    /// What going does, before it.
    void Close();

private:
    bool Refresh();
    void Release();

    TDatabaseSession& session_;
    std::optional<UsersTable> table_;
};

/// The request with which the dialog grants membership to one of the system's users.
UserSetupRecord MembershipRequest(const TUserNameTable& users, int user);

}  // namespace qv
