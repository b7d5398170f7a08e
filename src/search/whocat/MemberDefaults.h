#pragma once

#include "entries/people/WhoCatBitmap.h"

// The Set buttons of Category Setup and Assignee Setup: the current selection becomes the member's default
// assignment (what new entries receive) or default search (what a view searches by default) of one class.
// Each asks the user first.

namespace qv {

class TDatabaseSession;

enum class DefaultsOutcome {
    Changed,
    Unchanged,  ///< the user cancelled, or there was nothing to change
    Failed,     ///< the user has been told of a refused lock; otherwise ErrorCode says why
};

/// Keeps the counts of default assignments in step: the counters are written first, and put back when the
/// member's record cannot be written. An empty selection of assignees changes nothing, since every entry
/// needs one; an empty one of categories clears them. Only the existing items of the class count.
DefaultsOutcome SetDefaultAssignment(TDatabaseSession& session, WhoCatKindMask whoCatClass,
                                     const WhoCatBitmap& selection);

/// A default search always takes in the default assignment; the user is told when the selection leaves
/// some of it out. The default search of assignees is marked as chosen unless it takes in every assignee.
DefaultsOutcome SetDefaultSearch(TDatabaseSession& session, WhoCatKindMask whoCatClass,
                                 const WhoCatBitmap& selection);

}  // namespace qv
