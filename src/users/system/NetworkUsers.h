#pragma once

#include "users/notices/NetworkDirectory.h"

#include <string>
#include <vector>

// Taking the network's users and groups into the open database: the chosen users become system users and
// members, the chosen groups shared assignee groups of those members.

namespace qv {

class TDatabaseSession;

/// What the administrator chose, by place in the directory's lists.
struct NetworkChoice {
    std::vector<bool> groups;
    std::vector<bool> users;

    explicit NetworkChoice(const NetworkDirectory& directory)
        : groups(directory.groups.size()), users(directory.users.size())
    {
    }

    /// A group's users follow it in and out of the choice.
    void ChooseGroup(const NetworkDirectory& directory, std::size_t group, bool chosen);
};

/// The line by which a user or a group is offered: the name, which counts up to 8 characters for a user and
/// 12 for a group, and the description in brackets when there is one; at most 71 characters in all.
std::string UserRowText(const NetworkUser& user);
std::string GroupRowText(const NetworkGroup& group);

/// Each chosen user goes through AddSystemUser, which asks the administrator to confirm him and to name the
/// member. One who exists already or is cancelled is passed over; any other failure ends the import. Then
/// each chosen group is found or made among the shared assignee groups and given the members among its
/// users. A name that some other item holds already is told as a duplicate, and that group passed over. The
/// directory's user names become the login names as they were created.
///
/// False when the import ended early; Error::AccessFailure for anyone but the Supervisor.
[[nodiscard]] bool AddBinderyUsers(TDatabaseSession& session, NetworkDirectory& directory,
                                   const NetworkChoice& choice);

}  // namespace qv
