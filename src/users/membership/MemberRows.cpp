/*
 * Builds the rows of the membership lists from tables already loaded, reading and locking nothing
 * itself. Each row keeps the slot or assignee number beside its text, so callers need not parse a
 * name to learn whom it stands for.
 */
#include "users/membership/MemberRows.h"

#include "entries/people/WhoCatList.h"

namespace qv {

std::vector<MemberRow> FillMemberList(const UsersTable& table, const WhoCatList& sharedNames,
                                      bool includePublic)
{
    std::vector<MemberRow> rows;
    for (const int slot : table.SortedSlots()) {
        if ((slot == kPublicSlot && !includePublic) || table.IsDeleted(slot))
            continue;
        // A number that no member can have names no assignee: the member is still listed, so that he can go.
        const auto number = table.Number(slot);
        // Without a valid number the brackets stay empty, as in "ANNA ()".
        const std::string_view assignee = number ? sharedNames.Name(MemberBit(*number)) : std::string_view();
        rows.push_back({table.Name(slot) + " (" + std::string(assignee) + ")", slot});
    }
    return rows;
}

std::vector<AssigneeRow> FillMemberAssignees(const WhoCatList& sharedNames, Flags<AssigneeFilter> leaveOut,
                                             MemberNumber manager, MemberNumber current)
{
    // One matching group is enough to leave a name out, and groups not in `leaveOut` have no say.
    // The manager and current member are compared through MemberBit, as items are assignee
    // numbers.
    const auto isLeftOut = [&](int item) {
        return (leaveOut.Has(AssigneeFilter::Public) && item == kPublicAssignee) ||
               (leaveOut.Has(AssigneeFilter::Supervisor) && item == kSupervisorMember) ||
               (leaveOut.Has(AssigneeFilter::Manager) && item == MemberBit(manager)) ||
               (leaveOut.Has(AssigneeFilter::CurrentMember) && item == MemberBit(current)) ||
               (leaveOut.Has(AssigneeFilter::NonMembers) && !TestBit(sharedNames.MemberFlags(), item));
    };
    std::vector<AssigneeRow> rows;
    for (const int item : sharedNames.ItemsByName())
        if (!isLeftOut(item))
            rows.push_back({std::string(sharedNames.Name(item)), item});
    return rows;
}

}  // namespace qv
