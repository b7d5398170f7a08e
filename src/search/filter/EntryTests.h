#pragma once

#include "entries/Entry.h"
#include "search/SearchCriteria.h"
#include "search/filter/MemberSets.h"

// Whether one entry meets one criterion, for the current member. The entry was read at least up to its text.
// Personal items count only on the member's own entries: elsewhere their numbers mean something else.

namespace qv {

bool MeetsCategories(const TEntry& entry, const Criterion<CategorySet>& criterion);

/// Being assigned to a group counts as being assigned to each name in it.
bool MeetsAssignees(const TEntry& entry, const Criterion<AssigneeSet>& criterion);

/// Only tasks have a priority; all other entries pass.
bool MeetsPriorities(const TEntry& entry, const PriorityRange& range);

// An explicit criterion names the other party here: the sender, or a recipient of what the member has sent.
bool IsInMessageList(const TEntry& entry, MessageList list, const Criterion<AssigneeSet>& parties);
bool IsKeptMessage(const TEntry& entry, const Criterion<AssigneeSet>& parties);

}  // namespace qv
