#pragma once

#include "entries/DatabaseSession.h"
#include "entries/EntryBuffers.h"

#include <gtest/gtest.h>

#include <map>

namespace qv {

/// Every live entry as it is stored, found through the mapper and not through any index.
std::map<RecordId, EntryBuffers> ReadAllStoredEntries(TDatabase& engine);

/// The keys of one index, in order.
std::vector<IndexItem> ListIndex(TKeyIndex& keys, IndexKind index);

/// Whether all that is derived from the entries agrees with them: the fifteen indexes, the order of the
/// addresses, the repeat table, the entry sets and the pending word lists. Nobody else may be changing the
/// database.
testing::AssertionResult CheckConsistency(TDatabaseSession& session);

}  // namespace qv
