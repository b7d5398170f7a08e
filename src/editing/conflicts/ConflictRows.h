#pragma once

#include "entries/Entry.h"
#include "entries/people/WhoCatBitmap.h"

#include <string>

// How the list of conflicts names each entry: when and with whom on the first line, what on the second.

namespace qv {

class TWhoCatLists;

struct ConflictRow {
    std::string when;  ///< "Thu-Mar 20,2031 - 9:00am-10:00am - Bob"
    std::string what;  ///< the first line of the text
};

/// `listed` was read in full; `tested` is the entry being saved.
ConflictRow DescribeConflict(const TEntry& listed, const TEntry& tested);

/// The assignees that two entries share once their groups count as their names. When they share a shared
/// name, that is all that is shown: personal names and groups are dropped.
AssigneeSet CommonAssignees(const TWhoCatLists& lists, const AssigneeSet& tested, const AssigneeSet& listed);

}  // namespace qv
