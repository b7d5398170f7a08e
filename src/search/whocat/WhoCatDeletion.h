#pragma once

#include "entries/people/WhoCatBitmap.h"

#include <string_view>

namespace qv {

class TDatabaseSession;

enum class DeletionOutcome {
    Deleted,
    Kept,    ///< the user was told why, or said no
    Failed,  ///< ErrorCode says why
};

/// The Delete button of Category Setup and Assignee Setup: checks whether the item may go, asks the user,
/// and deletes it from the lists and from the member's default search. `knownName` is the name that the user
/// saw; an item that another workstation has renamed or deleted since is not touched.
///
/// Two set-up runs of the same class never delete at once, and nobody changes a default assignment
/// meanwhile: the run holds the default-assignment counters and the class's set-up record from the check to
/// the end. A lock that cannot be had soon tells the user and changes nothing.
DeletionOutcome RunWhoCatDeletion(TDatabaseSession& session, WhoCatItem item, std::string_view knownName);

}  // namespace qv
