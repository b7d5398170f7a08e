#pragma once

#include "entries/people/Members.h"

// A shared assignee group that contains a member has two entry sets: the entries that its members may view,
// and those that they may modify.

namespace qv {

class TDatabase;
class TListChange;

/// Brings each group's has-member flag into line with its names, in a change that holds both shared assignee
/// lists. A group that has lost its last member loses its sets; one that has gained its first gets sets that
/// hold the entries whose rights name it.
[[nodiscard]] bool UpdateGroupMemberFlags(TListChange& change);

enum class GroupUse { Unused, InRights, Unknown };

/// Whether any entry is shared with the group. Unknown when a read failed.
GroupUse FindGroupInRights(TDatabase& database, int group);

}  // namespace qv
