#pragma once

#include "entries/people/Counters.h"

namespace qv {

class TDatabaseSession;

enum class DeleteVerdict {
    NoRight,
    BelongsToUser,  ///< a member's name, or item 1 of a shared assignee list
    InDefaultAssignment,
    InUse,  ///< an entry carries the item, or is shared with the group
    MayDelete,
    Unreadable,  ///< ErrorCode says why
};

/// The first reason against deleting the item. The caller has reloaded the lists and the member record.
DeleteVerdict WhoCatCheckDelete(TDatabaseSession& session, WhoCatItem item,
                                const DefaultAssignmentCounters& counters);

}  // namespace qv
