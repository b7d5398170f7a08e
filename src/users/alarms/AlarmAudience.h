#pragma once

#include "entries/Entry.h"
#include "entries/people/UsersTable.h"

// Whom an entry's alarm concerns, and where their mailboxes are.

namespace qv {

struct AlarmAudience {
    MemberSet members;

    /// The one who saves the entry is reminded under his login name: for personal assignees, who have no
    /// mailboxes, and when he is no member, since he does not read Public's.
    bool currentUser = false;
};

/// Groups count by their names, and the current member stands in for every name that is no member's.
AlarmAudience ConcernedBy(const TDatabaseSession& session, const EntryBuffers& entry);

std::vector<MemberNumber> NumbersOf(const MemberSet& members);

/// False for someone who was never a member, or is one no longer.
bool IsActiveMember(const UsersTable& users, MemberNumber member);

/// The last of the member's slots.
std::optional<int> SlotOfMember(const UsersTable& users, MemberNumber member);

/// Nothing when there is no name, or one that would lead out of the system directory.
std::optional<std::string> OwnMailboxPath(const TDatabaseSession& session);
std::optional<std::string> MailboxPathOf(const TDatabaseSession& session, const UsersTable& users,
                                         MemberNumber member);

}  // namespace qv
