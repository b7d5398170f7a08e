#pragma once

#include "storage/storfmgr/Database.h"

// The entries that wait for the word indexer, in the order in which they arrived. They join and leave the
// queue as they are written and deleted (Records.h).

namespace qv {

/// 0 when no entry waits.
std::optional<RecordId> GetQueueHead(const TDatabase& database);

// These go by the index entries, so a broken chain hides none. The list is in the order of the numbers.
std::optional<std::vector<RecordId>> ListQueuedEntries(TDatabase& database);
std::optional<int> CountQueuedEntries(TDatabase& database);

/// Makes the chain lead through all queued entries again, after a crash in the middle of a change to it.
/// Until then no entry can join or leave at that place. A sound chain is not written to.
[[nodiscard]] bool MendQueueChain(TDatabase& database);

/// Whether the queue store is nothing but its header.
bool IsQueueStoreEmpty(const TDatabase& database);

/// Gives the room of a drained queue and of all word lists back to the disk. Error::FileCorrupted, with
/// nothing cut, while an entry still lies in the queue store. The caller keeps savers out by
/// misc::kIndexerLock.
[[nodiscard]] bool ClearWordListFiles(TDatabase& database);

}  // namespace qv
