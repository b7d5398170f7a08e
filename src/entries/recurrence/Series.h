#pragma once

#include "entries/recurrence/OccurrenceList.h"
#include "entries/recurrence/RepeatKey.h"

namespace qv {

/// Names a series in the repeat table. The entry is there so that a stale or damaged slot number can never
/// reach another entry's series.
struct SeriesId {
    RepeatSlot slot = kNoRepeatSlot;
    RecordId entry = 0;
};

/// A copy of all that the repeat table and the occurrence map know of one entry.
struct Series {
    RepeatSlot slot = kNoRepeatSlot;
    RepeatKey key;
    OccurrenceList list;  ///< unbounded when the map has lost it
    RecurrenceRule rule;

    PackedDateTime FirstOccurrence() const { return list.first; }

    /// At the end of its day, so that a series without end gives MaxDate.
    PackedDateTime LastOccurrence() const { return list.last.WithMinute(kEndOfDay); }

    RecurrenceInfo Info() const { return {key.pattern, FirstOccurrence(), LastOccurrence()}; }

    bool StartsBefore(PackedDateTime date) const { return list.first < date.DateOnly(); }

    /// Whether the date is one of the pattern's, within the bounds and not excluded.
    bool OccursOn(PackedDateTime date) const;

    /// The nearest live occurrence in that direction, if there is one, with the minute of `from`.
    std::optional<PackedDateTime> FindOccurrence(PackedDateTime from, Direction direction, Bound bound) const;

    /// The first 256 excluded dates, as days since 1 January 1900.
    std::vector<std::int32_t> ExportExclusions() const;
};

}  // namespace qv
