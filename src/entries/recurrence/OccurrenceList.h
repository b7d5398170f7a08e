#pragma once

#include "entries/recurrence/Stepping.h"
#include "platform/Bytes.h"

#include <vector>

namespace qv {

/// Excludes the occurrences strictly between its two dates, which are themselves live.
struct OccurrenceRange {
    static constexpr std::size_t kStoredSize = 8;

    PackedDateTime start;
    PackedDateTime end;

    OccurrenceRange DatesOnly() const { return {start.DateOnly(), end.DateOnly()}; }

    bool operator==(const OccurrenceRange&) const = default;
    void Fields(auto& io) { io(start, end); }
};

enum class OccurrenceState { Live, Outside, Excluded };

/// Where a search through a series ended.
struct FoundOccurrence {
    PackedDateTime date;
    bool found = false;  ///< false: it ran off an end of the series, and the date is that end
};

/// Where a series starts and ends, and what was deleted from it. Its dates have minute 0; the minutes of
/// arguments do not count.
struct OccurrenceList {
    PackedDateTime first = MinDate;
    PackedDateTime last = MaxDate.DateOnly();
    std::vector<OccurrenceRange> exclusions;  ///< in order; neighbours may share a date

    /// From the first occurrence on or after one date to the last on or before the other, and never empty.
    /// MinDate and MaxDate stay as they are, and a `last` of zero means MaxDate.
    static OccurrenceList Between(const RecurrenceRule& rule, PackedDateTime first, PackedDateTime last);

    bool IsEmpty() const { return first > last; }

    /// By the bounds and the exclusions alone: the date need not be one of the pattern's.
    OccurrenceState CheckOccurrenceDate(PackedDateTime date) const;

    /// The nearest live occurrence in that direction, with the minute of `from`.
    FoundOccurrence SeekOccurrence(const RecurrenceRule& rule, PackedDateTime from, Direction direction,
                                   Bound bound) const;

    /// Joins the range with those that it overlaps. One that reaches past a bound moves the bound instead.
    void InsertExclusionRange(OccurrenceRange range);

    /// Does nothing when the date is no live occurrence.
    void ExcludeOccurrenceAt(const RecurrenceRule& rule, PackedDateTime date);

    /// Move a bound to the nearest live occurrence inward of the date, dropping the exclusions passed.
    void SetFirstOccurrence(const RecurrenceRule& rule, PackedDateTime date);
    void SetLastOccurrence(const RecurrenceRule& rule, PackedDateTime date);

    /// Ranges that reach past MinDate or MaxDate are passed over.
    void ReplaceExclusionRanges(const std::vector<OccurrenceRange>& ranges);

    bool operator==(const OccurrenceList&) const = default;
};

/// A list as export files hold it: its bounds, then its ranges.
Bytes EncodeOccurrenceListImage(const OccurrenceList& list);

/// Nothing when the size is none that a list can have. The dates are not checked.
std::optional<OccurrenceList> DecodeOccurrenceListImage(ByteView image);

}  // namespace qv
