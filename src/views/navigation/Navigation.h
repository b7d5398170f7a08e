#pragma once

#include "entries/ViewType.h"
#include "storage/PackedDate.h"
#include "storage/keyindex/IndexKey.h"

#include <optional>

// Moving a view to a day and finding the days that have entries: the parts that need no window, so that
// they can be tested on their own. TViewWindow's GoToDate and ScanTime are built on them.

namespace qv {

class TEntry;

/// The key at which a pane ordered by the index starts a day: before the day's first key, or for a
/// descending pane after its last. Nothing for an index that is not ordered by date.
std::optional<IndexKey> DayKey(IndexKind index, PackedDateTime day, bool descending);

/// The day from which Scan Time looks, one step beyond what the view shows: the next or the previous day,
/// the Monday after the week (the Sunday before it) in the Weekly Planner, whose weeks run Monday to
/// Sunday whatever the week-start setting, the first day of the next month (the last day of the previous
/// one) in the Monthly Planner. The minute is 0 forward and kNoTime backward.
PackedDateTime ScanStart(ViewType view, PackedDateTime shown, bool backward);

/// The day that Scan Time answers with for an entry it met: the date finished of a finished task of either
/// kind, else its main date.
PackedDateTime ScanAnswer(const TEntry& entry);

/// Whether the Daily Planner's Scan Time stops at the entry: it has a date and is no finished task.
bool DailyScanStopsAt(const TEntry& entry);

}  // namespace qv
