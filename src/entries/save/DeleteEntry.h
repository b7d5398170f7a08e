#pragma once

#include "entries/Entry.h"

namespace qv {

/// One of these serves a whole batch, so that an answer that covers all selected entries is asked for once.
struct DeleteOptions {
    bool wholeSeries = false;  ///< do not ask which occurrence of a recurring entry
    bool forEverybody = true;  ///< false: only take the entry out of the current member's message lists
    bool checkFirst = false;   ///< refuse what the active view hides or the member may not delete

    // Results.
    bool memberListsChanged = false;  ///< some entry of the batch has left the current member's message lists
    RecordId answeredMessage = 0;     ///< the entry that the message just deleted was an answer to
};

/// Deletes an entry that was read under its modify lock, or does what deleting means for it: a message leaves
/// the member's lists, a series loses one occurrence, a note or address in a planner loses its date. True
/// also when the user cancelled the question; Error::AccessFailure when the check refuses. A failure changes
/// nothing, and the lock is released whatever happens. The views are left for the caller to tell.
[[nodiscard]] bool DeleteEntry(TEntry& entry, DeleteOptions& options);

/// Deletes the entry with no question and whatever view it was read for, if the check lets it.
[[nodiscard]] bool DeleteEntryAllOccurrences(TEntry& entry);

}  // namespace qv
