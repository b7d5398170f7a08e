#pragma once

#include "entries/recurrence/Stepping.h"
#include "storage/keyindex/IndexKey.h"

#include <vector>

// What views and the repeat table tell each other.

namespace qv {

/// Which occurrence a key is moved to.
enum class Placement { OnOrAfter, OnOrBefore, OnTheDate };

/// Whether entries other than Schedule entries start from their first occurrence, so that a view lists those
/// that are overdue.
enum class Overdue { Skipped, Listed };

/// Where the keys were last put, and so where a series belongs that another workstation adds or changes.
struct RefreshPoint {
    std::optional<PackedDateTime> date;  ///< none: gNow
    Direction direction = Direction::Forward;
    Overdue overdue = Overdue::Skipped;
};

/// Where a walk stands in the table.
struct RepeatCursor {
    int position = 0;  ///< in sort order; up to two places outside it at the ends
    Direction lastRead = Direction::Forward;
    Direction order = Direction::Forward;  ///< in which consumed keys move on
    bool advancing = false;
    bool found = false;  ///< the last key that was moved reached a live occurrence
};

/// A view's snapshot of the table's positions. It serves until the table is changed.
struct SavedTableState {
    std::optional<std::uint32_t> changeCounter;  ///< none: nothing was saved
    std::vector<RepeatSlot> order;
    std::vector<PackedDateTime> dates;  ///< by slot
    RepeatCursor cursor;
    RefreshPoint refresh;
};

/// The page that a pane shows, whose occurrences the table has consumed.
struct PanePage {
    IndexKind index = IndexKind::MainDate;
    IndexKey first{};  ///< of its rows, in the order of the index
    IndexKey last{};
    Direction paging = Direction::Forward;  ///< in which the next page is read
};

}  // namespace qv
