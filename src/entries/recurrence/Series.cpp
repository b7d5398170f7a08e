/*
 * Answers questions about one copied series by combining its pattern, which names the possible
 * days, with its occurrence list, which knows the bounds and exclusions.
 */
#include "entries/recurrence/Series.h"

namespace qv {

bool Series::OccursOn(PackedDateTime date) const
{
    return list.CheckOccurrenceDate(date) == OccurrenceState::Live && IsOccurrenceDate(rule, date);
}

std::optional<PackedDateTime> Series::FindOccurrence(PackedDateTime from, Direction direction,
                                                     Bound bound) const
{
    // A search that starts outside the series and heads for it ends on its bound, which counts here.
    const PackedDateTime date = list.SeekOccurrence(rule, from, direction, bound).date;
    // The seek gives a date even when nothing lies that way, so the result must be tested for its
    // side of the start as well as for being live.
    const bool isAhead = direction == Direction::Forward ? date > from : date < from;
    if ((isAhead || (date == from && bound == Bound::Inclusive)) && OccursOn(date))
        return date;
    return std::nullopt;
}

std::vector<std::int32_t> Series::ExportExclusions() const
{
    constexpr std::size_t kMostDates = 256;
    const std::int32_t dayZero = GetDayNumber({1900, 1, 1});
    const auto after = [&](PackedDateTime date) {
        return FindOccurrenceDate(rule, date, Direction::Forward, Bound::Exclusive).value_or(MaxDate);
    };

    std::vector<std::int32_t> dates;
    for (const OccurrenceRange& range : list.exclusions) {
        const PackedDateTime end = std::min(range.end, MaxDate);
        // The ends of a range are left out. For a weekly pattern that falls on 3 June and a range
        // from 3 to 24 June, 10 and 17 June are exported. MaxDate means no further date and ends
        // the loop.
        for (auto date = after(range.start); date < end && dates.size() < kMostDates; date = after(date))
            dates.push_back(GetDayNumber(date) - dayZero);
    }
    return dates;
}

}  // namespace qv
