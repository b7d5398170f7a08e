#pragma once

#include "entries/people/Criteria.h"

#include <optional>

// Criteria evaluated over the stored entry set of each assignee and category. Personal items are the current
// member's. A set that cannot be read is reported, and then there is no answer.

namespace qv {

class TDatabaseSession;

/// The entries that carry any, all or none of the items themselves.
std::optional<TEntryBitmap> LoadWhoCatSet(TDatabaseSession& session, const WhoCatBitmap& items,
                                          SetOperator combine);

/// The entries with no shared category and none of the member's own.
std::optional<TEntryBitmap> LoadUncategorised(TDatabaseSession& session);

/// The entries that meet a criterion. Of the default criterion only the member's default search counts.
std::optional<TEntryBitmap> ApplyCat(TDatabaseSession& session, const Criterion<CategorySet>& criterion);

/// Likewise. An entry that is assigned to a name only through a group is found by "all of" and by the default
/// search, but not by "any of"; "none of" leaves it to the filter to reject.
std::optional<TEntryBitmap> ApplyWho(TDatabaseSession& session, const Criterion<AssigneeSet>& criterion);

}  // namespace qv
