#pragma once

#include "entries/people/Criteria.h"

#include <vector>

// What a selection of assignees or categories stands for. The stored sets and the tests of single entries
// both go by these rules. Nothing here reads a file.

namespace qv {

class TDatabaseSession;
class TWhoCatLists;

/// The current member's default search, as the criteria with which every search starts.
WhoCatCriteria GetDefaultCriteria(const TDatabaseSession& session);

/// The assignees of the default search: all that exist, unless the member has chosen some.
AssigneeSet SelectAllWhoCat(const TDatabaseSession& session);

/// The items whose entries the default search finds. The categories are all that the member has not left out,
/// whether our lists have them or not: another member may have added one since they were loaded.
WhoCatBitmap DefaultSearchItems(const TDatabaseSession& session);

/// The selection together with every group that contains one of its names.
AssigneeSet WithGroupsOfNames(const TWhoCatLists& lists, const AssigneeSet& selection);

/// "All of" taken apart: an entry needs an assignee out of each of these sets. A name is there with its
/// groups, a group by itself.
std::vector<AssigneeSet> RequiredAssignees(const TWhoCatLists& lists, const AssigneeSet& selection);

/// Whether entries without any category pass.
bool TakesUncategorised(const TWhoCatLists& lists, const Criterion<CategorySet>& criterion);

/// The number of assignees that a criterion names. Shared ones count only in a network database.
std::size_t CountSelectedAssignees(const TDatabaseSession& session, const Criterion<AssigneeSet>& criterion);

}  // namespace qv
