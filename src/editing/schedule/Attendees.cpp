/*
 * Translates between the groups and names of an assignee search and the single people that the
 * Scheduler shows. ExpandAttendees reduces a criterion to existing names, then widens those to
 * their groups for searching; EntryConcerns looks up the same memberships for one person and one
 * entry.
 */
#include "editing/schedule/Attendees.h"

#include "entries/Entry.h"
#include "entries/people/Members.h"
#include "entries/people/WhoCatLists.h"

namespace qv {

AttendeeChoice ExpandAttendees(const Criterion<AssigneeSet>& criterion, bool all, const TWhoCatLists& lists)
{
    const AssigneeSet existing = lists.Existing().assignees;
    AssigneeSet chosen = lists.WithNamesOfGroups(all ? existing : criterion.selection);
    chosen.personalGroups.Clear();
    chosen.sharedGroups.Clear();

    const bool noneOf = !all && criterion.combine == SetOperator::NoneOf;
    AssigneeSet names = existing;
    names.personalGroups.Clear();
    names.sharedGroups.Clear();
    // Masking with the existing names matters most for NOT, where the complement would otherwise
    // include names that do not exist.
    const AssigneeSet people = noneOf ? ~chosen & names : chosen & names;

    AttendeeChoice choice;
    choice.people = criterion;
    if (all)
        choice.people.combine = SetOperator::AnyOf;
    // With names 1, 2 and 3 and a search for NOT 2, people is 1 and 3, the stored selection goes
    // back to 2, and the search covers 1 and 3 with their groups.
    choice.people.selection = noneOf ? ~people & names : people;
    choice.search = people;
    for (const int name : people.personalNames.Elements())
        choice.search.personalGroups |=
            lists.WhoCatGetMembership({WhoCatKind::PersonalAssigneeNames, name}).assignees.personalGroups;
    for (const int name : people.sharedNames.Elements())
        choice.search.sharedGroups |=
            lists.WhoCatGetMembership({WhoCatKind::SharedAssigneeNames, name}).assignees.sharedGroups;
    return choice;
}

bool EntryConcerns(const PersonRow& person, const TEntry& entry, const TWhoCatLists& lists)
{
    const WhoCatBitmap membership = lists.WhoCatGetMembership({person.kind, person.item});
    return AssigneesConcern(person, entry.buffers.whoCat.items.assignees,
                            entry.Header().Owner() == gMemberNumber, membership.assignees);
}

}  // namespace qv
