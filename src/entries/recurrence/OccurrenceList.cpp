/*
 * Keeps a series as two bounds and a sorted list of ranges whose end dates stay live. New
 * exclusions go through InsertExclusionRange, which merges overlapping ranges or moves a bound,
 * and so keeps the list sorted. A search steps by the rule, jumps over the ranges and is then held
 * within the bounds. The list does not store its rule, so callers pass it in wherever the pattern
 * matters.
 */
#include "entries/recurrence/OccurrenceList.h"

#include "storage/Layout.h"

#include <algorithm>

namespace qv {

namespace {

constexpr PackedDateTime kLastDay = MaxDate.DateOnly();

// The ends of a range around an occurrence that has no neighbour. They are never stored: such a range reaches
// past a bound.
constexpr PackedDateTime kBeforeAllDays{MinDate.Year() - 1, 12, 31};
constexpr PackedDateTime kAfterAllDays{MaxDate.Year() + 1, 1, 1};

bool Excludes(const OccurrenceRange& range, PackedDateTime day)
{
    return range.start < day && day < range.end;
}

PackedDateTime ClampedDay(PackedDateTime date)
{
    return std::clamp(date.DateOnly(), MinDate, kLastDay);
}

/// The occurrence at which a series starts or ends when it is to do so on that date.
PackedDateTime BoundFor(const RecurrenceRule& rule, PackedDateTime date, Direction inward)
{
    const PackedDateTime day = ClampedDay(date);
    // A date at or beyond the outer limit means that the series is open on that side, so it is not
    // moved to an occurrence.
    const PackedDateTime open = inward == Direction::Forward ? MinDate : kLastDay;
    return day == open ? open : NextOccurrenceDate(rule, day, inward, Bound::Inclusive).DateOnly();
}

/// One pass is enough, because a jump only ever leads to a range further on.
std::optional<PackedDateTime> SkipExclusions(const RecurrenceRule& rule,
                                             const std::vector<OccurrenceRange>& exclusions,
                                             std::optional<PackedDateTime> day, Direction direction)
{
    const bool forward = direction == Direction::Forward;
    for (std::size_t i = 0; day && i < exclusions.size(); ++i) {
        const OccurrenceRange& range = exclusions[forward ? i : exclusions.size() - 1 - i];
        // The search includes the range's end, since that date is itself live. In a daily series
        // with ranges 3 to 5 and 5 to 7, going forward from day 4 stops at 5, which neither range
        // excludes.
        if (Excludes(range, *day))
            day = FindOccurrenceDate(rule, forward ? range.end : range.start, direction, Bound::Inclusive);
    }
    return day;
}

}  // namespace

OccurrenceList OccurrenceList::Between(const RecurrenceRule& rule, PackedDateTime first, PackedDateTime last)
{
    OccurrenceList list;
    list.first = BoundFor(rule, first, Direction::Forward);
    // The two searches can cross when no occurrence lies between the dates. For a series on
    // Mondays, Tuesday to Thursday gives the next Monday as first and the previous one as last;
    // the maximum makes both the next Monday.
    if (last != PackedDateTime{})
        list.last = std::max(list.first, BoundFor(rule, last, Direction::Backward));
    return list;
}

OccurrenceState OccurrenceList::CheckOccurrenceDate(PackedDateTime date) const
{
    // The bounds have minute 0, so a time on the last day would otherwise count as past it.
    const PackedDateTime day = date.DateOnly();
    if (day < first || day > last)
        return OccurrenceState::Outside;
    const bool excluded = std::ranges::any_of(exclusions, [&](auto& range) { return Excludes(range, day); });
    return excluded ? OccurrenceState::Excluded : OccurrenceState::Live;
}

FoundOccurrence OccurrenceList::SeekOccurrence(const RecurrenceRule& rule, PackedDateTime from,
                                               Direction direction, Bound bound) const
{
    const auto next = SkipExclusions(rule, exclusions,
                                     FindOccurrenceDate(rule, from.DateOnly(), direction, bound), direction);
    const PackedDateTime day = next ? *next : OccurrenceNearestToLimit(rule, direction);
    // If the clamp moves the day, the search has left the series. With a last day of 10 and a next
    // occurrence on 17, the result is day 10 and not found.
    const PackedDateTime inside = day < first ? first : std::min(day, last);
    return {inside.WithMinute(from.Minute()), next == inside && !IsEmpty()};
}

void OccurrenceList::InsertExclusionRange(OccurrenceRange range)
{
    range = range.DatesOnly();
    if (range.start >= range.end || range.end <= first || range.start >= last)
        return;

    // Ranges that merely share a date do not overlap, so that date stays live between them.
    auto place = std::ranges::find_if(exclusions, [&](auto& other) { return other.end > range.start; });
    // Each range that is absorbed can widen the new one. Adding 5 to 9 to the ranges 3 to 6 and 8
    // to 12 leaves the single range 3 to 12, and `place` ends where it belongs in the order.
    for (; place != exclusions.end() && place->start < range.end; place = exclusions.erase(place))
        range = {std::min(range.start, place->start), std::max(range.end, place->end)};

    if (range.start >= first && range.end <= last) {
        exclusions.insert(place, range);
    } else if (range.start >= first) {
        // The start of the range is live, so it becomes the new last date.
        last = range.start;
    } else if (range.end <= kLastDay) {
        first = range.end;
    } else {
        // Nothing is left, and no storable date lies after the range. Crossing the bounds makes
        // the list empty.
        first = kLastDay;
        last = std::min(last, AddDays(kLastDay, -1));
    }
}

void OccurrenceList::ExcludeOccurrenceAt(const RecurrenceRule& rule, PackedDateTime date)
{
    if (CheckOccurrenceDate(date) != OccurrenceState::Live || !IsOccurrenceDate(rule, date))
        return;
    // The range spans the neighbours in the pattern, whether or not they are live. In a daily
    // series, excluding day 4 gives 3 to 5; excluding day 5 then adds 4 to 6, and the two merge
    // into 3 to 6.
    InsertExclusionRange(
        {FindOccurrenceDate(rule, date, Direction::Backward, Bound::Exclusive).value_or(kBeforeAllDays),
         FindOccurrenceDate(rule, date, Direction::Forward, Bound::Exclusive).value_or(kAfterAllDays)});
}

void OccurrenceList::SetFirstOccurrence(const RecurrenceRule& rule, PackedDateTime date)
{
    first = BoundFor(rule, date, Direction::Forward);
    // A range that starts before the new bound is either passed entirely or covers the bound,
    // which then moves to the range's end. With a range 3 to 6, a bound of 4 becomes 6.
    while (!exclusions.empty() && exclusions.front().start < first) {
        first = std::max(first, exclusions.front().end);
        exclusions.erase(exclusions.begin());
    }
}

void OccurrenceList::SetLastOccurrence(const RecurrenceRule& rule, PackedDateTime date)
{
    last = BoundFor(rule, date, Direction::Backward);
    while (!exclusions.empty() && exclusions.back().end > last) {
        last = std::min(last, exclusions.back().start);
        exclusions.pop_back();
    }
}

void OccurrenceList::ReplaceExclusionRanges(const std::vector<OccurrenceRange>& ranges)
{
    exclusions.clear();
    // The ranges may come unsorted or overlapping, because each is inserted singly. One that
    // reaches past `first` or `last` still moves that bound.
    for (const OccurrenceRange& range : ranges)
        if (range.start >= MinDate && range.end.DateOnly() <= kLastDay)
            InsertExclusionRange(range);
}

Bytes EncodeOccurrenceListImage(const OccurrenceList& list)
{
    Bytes image;
    TByteWriter{image}(list.first, list.last, list.exclusions);
    return image;
}

std::optional<OccurrenceList> DecodeOccurrenceListImage(ByteView image)
{
    // An empty image must be refused here, or the subtraction below would wrap around. The bounds
    // take the space of one range, so 24 bytes hold the bounds and two ranges.
    if (image.empty() || image.size() % OccurrenceRange::kStoredSize != 0)
        return std::nullopt;
    OccurrenceRange bounds;
    std::vector<OccurrenceRange> ranges(image.size() / OccurrenceRange::kStoredSize - 1);
    TByteReader{image}(bounds, ranges);
    std::ranges::transform(ranges, ranges.begin(), &OccurrenceRange::DatesOnly);
    return OccurrenceList{bounds.start.DateOnly(), bounds.end.DateOnly(), std::move(ranges)};
}

}  // namespace qv
