#include "editing/schedule/Attendees.h"

#include "entries/people/WhoCatLists.h"

namespace qv {

namespace {

/// Adds the names in the chosen groups to the chosen names.
void AddMembers(AssigneeSet& chosen, const TWhoCatLists& lists)
{
    for (const int group : chosen.personalGroups.Elements())
        chosen.personalNames |=
            lists.WhoCatGetMembership({WhoCatKind::PersonalAssigneeGroups, group}).assignees.personalNames;
    for (const int group : chosen.sharedGroups.Elements())
        chosen.sharedNames |=
            lists.WhoCatGetMembership({WhoCatKind::SharedAssigneeGroups, group}).assignees.sharedNames;
}

}  // namespace

AttendeeChoice ExpandAttendees(const Criterion<AssigneeSet>& criterion, bool all, const TWhoCatLists& lists)
{
    const AssigneeSet existing = lists.Existing().assignees;
    AssigneeSet chosen = all ? existing : criterion.selection;
    AddMembers(chosen, lists);
    chosen.personalGroups.Clear();
    chosen.sharedGroups.Clear();

    const bool noneOf = !all && criterion.combine == SetOperator::NoneOf;
    AssigneeSet names = existing;
    names.personalGroups.Clear();
    names.sharedGroups.Clear();
    const AssigneeSet people = noneOf ? ~chosen & names : chosen & names;

    AttendeeChoice choice;
    choice.people = criterion;
    if (all)
        choice.people.combine = SetOperator::AnyOf;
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

}  // namespace qv
