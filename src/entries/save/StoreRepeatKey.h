#pragma once

#include "entries/save/EntryTransaction.h"

namespace qv {

/// Whether the entry recurs or spans several days, and so is listed by the repeat table.
bool NeedsRepeatKey(const EntryBuffers& entry);

/// Adds or updates the series of an entry that needs one, and gives the entry its slot and the bounds that
/// were stored. The entry is in its stored character set and has its place among the addresses. A changed
/// pattern, start or end drops the exclusions.
[[nodiscard]] bool StoreRepeatKeyForEntry(TEntryTransaction& transaction, EntryBuffers& entry,
                                          ChangeFlags changes);

}  // namespace qv
