#pragma once

#include "entries/recurrence/RecurrencePattern.h"

#include <optional>

// The days on which a pattern falls. Nothing here knows where a series starts or ends, or what was deleted
// from it. Every result keeps the minute of the date that it started from.

namespace qv {

/// A pattern with all that it needs to name its days.
struct RecurrenceRule {
    RecurrencePattern pattern;
    int quarterStart = 101;  ///< the database's, as month * 100 + day
};

enum class Direction { Forward, Backward };

constexpr Direction Opposite(Direction direction)
{
    return direction == Direction::Forward ? Direction::Backward : Direction::Forward;
}

constexpr int StepOf(Direction direction)
{
    return direction == Direction::Forward ? 1 : -1;
}

/// Whether a search may end on the day on which it starts.
enum class Bound { Inclusive, Exclusive };

/// The nearest occurrence in that direction. Nothing when MinDate or MaxDate comes first, and for a pattern
/// that names no day.
std::optional<PackedDateTime> FindOccurrenceDate(const RecurrenceRule& rule, PackedDateTime from,
                                                 Direction direction, Bound bound);

/// FindOccurrenceDate for callers that need a date whatever happens. At a limit a weekly or bi-weekly pattern
/// stays where it is, and the others give their occurrence nearest to the limit. RecurrenceKind::None gives
/// MaxDate.
PackedDateTime NextOccurrenceDate(const RecurrenceRule& rule, PackedDateTime from, Direction direction,
                                  Bound bound);

/// The very last or the very first occurrence, with minute 0; the limit itself when there is none.
PackedDateTime OccurrenceNearestToLimit(const RecurrenceRule& rule, Direction limit);

bool IsOccurrenceDate(const RecurrenceRule& rule, PackedDateTime date);

}  // namespace qv
