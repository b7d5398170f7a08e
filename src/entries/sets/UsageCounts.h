#pragma once

#include "entries/people/WhoCatBitmap.h"

namespace qv {

class TDatabaseSession;

/// Counts one more use of each shared item, which tells the other members that their default results lack an
/// entry. With `force` they are told even when no item is named. The current member's own copy keeps pace for
/// the items on which it was up to date.
[[nodiscard]] bool BumpWhoCatCounts(TDatabaseSession& session, const WhoCatBitmap& added, bool force);

}  // namespace qv
