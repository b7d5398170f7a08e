/*
 * Works out whom an entry's alarm concerns and which file in the system directory is each one's
 * mailbox. ConcernedBy gives a set of bits, NumbersOf turns the bits into member numbers, and
 * MailboxPathOf leads from a number through the users table to a login name and so to a path.
 */
#include "users/alarms/AlarmAudience.h"

#include "users/StatusBlock.h"
#include "users/SystemDirectory.h"
#include "users/alarms/Mailbox.h"

namespace qv {
namespace {

std::optional<std::string> MailboxPath(const TDatabaseSession& session, std::string_view loginName)
{
    const std::string directory = SystemDirectoryOf(session);
    if (directory.empty() || !CanNameFile(loginName))
        return std::nullopt;
    return NamedPath(directory, loginName).append(kMailboxExtension);
}

}  // namespace

AlarmAudience ConcernedBy(const TDatabaseSession& session, const EntryBuffers& entry)
{
    const AssigneeSet& assignees = entry.whoCat.items.assignees;
    const MemberSet names = assignees.sharedNames | session.lists.NamesIn(assignees.sharedGroups);
    const int currentMember = MemberBit(gMemberNumber);

    MemberSet members = names & session.lists.Members();
    // Names that are no member's have dropped out of the intersection. With names 3 and 7, of
    // which only 3 is a member, and member 5 saving, the set becomes 3 and 5.
    if (members != names)
        members.Add(currentMember);
    // A current member in the set is reached by his own number, so the login name counts only if
    // he is Public; outside the set it counts when there are personal assignees.
    return {members, members.Has(currentMember) ? gMemberNumber == kPublicMember : assignees.HasPersonal()};
}

std::vector<MemberNumber> NumbersOf(const MemberSet& members)
{
    std::vector<MemberNumber> numbers;
    for (const int bit : members.Elements())
        numbers.push_back(bit == kPublicAssignee ? kPublicMember : static_cast<MemberNumber>(bit));
    return numbers;
}

bool IsActiveMember(const UsersTable& users, MemberNumber member)
{
    if (member == kSupervisorMember || member == kPublicMember)
        return true;
    const auto slot = SlotOfMember(users, member);
    return slot && !users.IsDeleted(*slot);
}

std::optional<int> SlotOfMember(const UsersTable& users, MemberNumber member)
{
    // Searching downwards makes the highest slot win when a number occurs twice, and
    // IsActiveMember judges by that slot alone.
    for (int slot = kUserSlots - 1; slot >= 0; --slot)
        if (users.Number(slot) == member)
            return slot;
    return std::nullopt;
}

std::optional<std::string> OwnMailboxPath(const TDatabaseSession& session)
{
    return MailboxPath(session, gStatusBlock.loginName);
}

std::optional<std::string> MailboxPathOf(const TDatabaseSession& session, const UsersTable& users,
                                         MemberNumber member)
{
    if (member == kSupervisorMember)
        return MailboxPath(session, kSupervisorName);
    if (member == kPublicMember)
        return MailboxPath(session, kPublicName);
    const auto slot = SlotOfMember(users, member);
    return slot ? MailboxPath(session, users.Name(*slot)) : std::nullopt;
}

}  // namespace qv
