#pragma once

#include "entries/people/UsersTable.h"
#include "storage/Flags.h"

#include <string>
#include <vector>

// What the lists of the membership dialogs show, and what stands behind each row.

namespace qv {

class WhoCatList;

struct MemberRow {
    std::string text;  ///< in ANSI
    int slot = 0;      ///< in the users table

    bool operator==(const MemberRow&) const = default;
};

/// The members in the order of their login names, each the login name and in brackets the name of
/// his shared assignee (Public's is assignee 1). Members marked deleted are left out, and Public unless
/// `includePublic`.
std::vector<MemberRow> FillMemberList(const UsersTable& table, const WhoCatList& sharedNames,
                                      bool includePublic);

/// Groups of shared assignees that a list of members' assignees leaves out.
enum class AssigneeFilter : std::uint8_t {
    Public = 0x01,         ///< assignee 1
    Supervisor = 0x02,     ///< assignee 0
    Manager = 0x04,        ///< the database's manager
    CurrentMember = 0x08,  ///< the member at work
    NonMembers = 0x10,     ///< names that are no member's
};

/// Whose right to change the shared lists can be given or taken: the members who do not hold it anyway.
inline constexpr Flags<AssigneeFilter> kOnlyOtherMembers{
    AssigneeFilter::Public, AssigneeFilter::Supervisor, AssigneeFilter::Manager,
    AssigneeFilter::CurrentMember, AssigneeFilter::NonMembers};

struct AssigneeRow {
    std::string text;  ///< in ANSI
    int assignee = 0;  ///< which, for a member's name, is his member number

    bool operator==(const AssigneeRow&) const = default;
};

/// The shared assignee names in their name order, without those that `leaveOut`
/// names. The manager and the current member may be Public (or everyone), whose name is assignee 1.
std::vector<AssigneeRow> FillMemberAssignees(const WhoCatList& sharedNames, Flags<AssigneeFilter> leaveOut,
                                             MemberNumber manager, MemberNumber current);

}  // namespace qv
