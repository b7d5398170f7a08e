#pragma once

#include "entries/people/WhoCatBitmap.h"
#include "storage/storfmgr/Records.h"

#include <optional>

// The right to add, change and delete shared assignees and categories.

namespace qv {

class TDatabaseSession;

struct RightsBitmaps {
    MemberSet second;  ///< takes in every new member and decides nothing
    MemberSet shared;  ///< the members who were given the right

    bool operator==(const RightsBitmaps&) const = default;
};

/// A set that was never written is empty. A modify lock stays on both records, or after a failure on neither.
std::optional<RightsBitmaps> LoadRightsBitmaps(TDatabase& database, LockType lock);

/// Ends the modify locks, whether it succeeds or not.
[[nodiscard]] bool SaveRightsBitmaps(TDatabase& database, const RightsBitmaps& rights);

/// The Supervisor and the database's manager always have the right. A number that no member can have is
/// Error::Internal.
bool HasRight(const RightsBitmaps& rights, MemberNumber member, MemberNumber manager);
[[nodiscard]] bool SetRight(RightsBitmaps& rights, MemberNumber member, bool on);

/// HasRight as the open database has it now. False also when the set cannot be read.
bool HasSharedRight(TDatabaseSession& session, MemberNumber member);

/// Whether the list is one of the current member's own, or he has the right.
bool MayChangeList(TDatabaseSession& session, WhoCatKind kind);

}  // namespace qv
