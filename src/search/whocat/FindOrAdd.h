#pragma once

#include "entries/people/WhoCatBitmap.h"

#include <string>

namespace qv {

class TDatabaseSession;

enum class AddMode {
    Add,
    AddToCapacity,  ///< also into the last slots of the shared category names, which Add leaves free
    FindOnly,
};

struct WhoCatRequest {
    WhoCatKind kind{};
    std::string name{};         ///< cut to 12 characters
    std::string description{};  ///< cut to 60
    AddMode mode = AddMode::Add;

    /// Makes a shared assignee name a member's name, even one that exists already. Needs no right.
    bool asMember = false;

    bool sameKindOnly = false;        ///< else a name is unique among all four lists of its class
    bool addToDefaultSearch = false;  ///< for assignees; a new category is in it anyway
    bool skipRights = false;
    bool isResource = false;  ///< for shared assignees
};

enum class AddOutcome {
    Added,   ///< also an existing name that has become a member's
    Exists,  ///< perhaps in another list of the class
    NotFound,
    ListFull,
    NoRight,
    Failed,  ///< ErrorCode says why; an empty name is Error::InternalCorruption
};

struct WhoCatResult {
    AddOutcome outcome = AddOutcome::Failed;
    WhoCatItem item{};

    bool HasItem() const { return outcome == AddOutcome::Added || outcome == AddOutcome::Exists; }
    bool operator==(const WhoCatResult&) const = default;
};

/// Looks a name up in freshly loaded lists, without regard to case, and adds it when it is not there. An
/// addition that fails leaves the lists as they were. No lock is held afterwards.
WhoCatResult WhoCatFindOrAdd(TDatabaseSession& session, const WhoCatRequest& request);

}  // namespace qv
