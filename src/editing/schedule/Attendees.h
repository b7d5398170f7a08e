#pragma once

#include "editing/schedule/BusyMaps.h"
#include "entries/people/Criteria.h"

namespace qv {

class TEntry;
class TWhoCatLists;

/// What an assignee search chooses for the Scheduler. The Scheduler has rows for people, not groups, so a
/// chosen group stands for its members; and an entry takes a person's time when it is assigned to the person
/// or to a group of the person's, so the search looks for those groups too.
struct AttendeeChoice {
    /// The criterion as the Scheduler keeps it from now on: names only, with the operator it had (any of
    /// them after a search for all). Under NOT the names are those left out.
    Criterion<AssigneeSet> people;
    /// What the search's result set is computed for: every chosen person and every group holding one, any
    /// of them.
    AssigneeSet search;
};

/// `all` is the search for all assignees: every existing item counts as chosen.
AttendeeChoice ExpandAttendees(const Criterion<AssigneeSet>& criterion, bool all, const TWhoCatLists& lists);

/// Whether the entry takes the person's time (AssigneesConcern), with the groups that hold the person's name
/// as the lists have them.
bool EntryConcerns(const PersonRow& person, const TEntry& entry, const TWhoCatLists& lists);

}  // namespace qv
