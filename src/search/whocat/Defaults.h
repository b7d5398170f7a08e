#pragma once

#include "entries/people/Counters.h"

// The current member's default search and default assignment.

namespace qv {

class TDatabaseSession;

/// The existing categories that the default search takes in.
CategorySet GetDefaultSearchCategories(const TDatabaseSession& session);

/// Changes session.member, which the caller saves.
void SetDefaultSearchCategories(TDatabaseSession& session, const CategorySet& categories);

/// Count the change of one member's default assignment.
void UpdateCategoryUsage(DefaultAssignmentCounters& counters, const CategorySet& before,
                         const CategorySet& after);
void UpdateAssigneeUsage(DefaultAssignmentCounters& counters, const AssigneeSet& before,
                         const AssigneeSet& after);

}  // namespace qv
