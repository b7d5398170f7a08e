#pragma once

#include "storage/BitSet.h"

#include <optional>

// Each member keeps what his default search finds in two stored sets, so that opening a view does not read
// the set of every item. They may hold too much, which the filter corrects, but must never lack an entry. The
// member's own saves add to them at once; those of the others show in the usage counters.

namespace qv {

class TDatabaseSession;

enum class DefaultResult { Assignees, Categories };

/// Adds the entries of the items whose usage counters have moved since the member last looked, or of all
/// items when the counters cannot tell. What a failed update has written stays, and the next one does the
/// rest.
[[nodiscard]] bool UpdateDefaultSets(TDatabaseSession& session);

/// Brings the result up to date and reads it. A default search that names no assignees finds every entry.
std::optional<TEntryBitmap> LoadDefaultResult(TDatabaseSession& session, DefaultResult which);

/// Evaluates the default search afresh, as is needed after it was changed or after an import.
[[nodiscard]] bool RebuildDefaultResult(TDatabaseSession& session, DefaultResult which);

/// Takes entries that a filter has rejected out of the result, except those that the items' sets have. The
/// filter may have seen a version that another workstation was just replacing.
[[nodiscard]] bool DropFromDefaultResult(TDatabaseSession& session, DefaultResult which,
                                         const TEntryBitmap& rejected);

}  // namespace qv
