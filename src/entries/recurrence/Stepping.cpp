/*
 * Finds the nearest day on which a recurrence pattern falls. FindOccurrenceDate turns the packed
 * date into a day count, and Search picks a method by kind: weekly patterns are tested day by day,
 * while the others compute one candidate for each month, quarter or year and step through the
 * periods until one reaches the bound. Results outside the valid range are dropped at the end. The
 * other public functions build on that search, and no state is kept between calls.
 */
#include "entries/recurrence/Stepping.h"

#include <algorithm>
#include <chrono>

// Days are counted here rather than packed, because a period may begin or end outside the valid range.

namespace qv {

namespace {

using namespace std::chrono;

constexpr int kMonthsPerQuarter = 3;
// Twenty-eight days hold each weekday four times, and ninety days hold it twelve times. A higher
// count may not exist in a given period, so WeekdayOfPeriod reads it as the last one.
constexpr int kWeeksInAnyMonth = 4;
constexpr int kWeeksInAnyQuarter = 12;
// January to March of a common year has 31 + 28 + 31 = 90 days, so this day exists in the shortest
// quarter too. A higher value means the quarter's last day.
constexpr int kHighestQuarterDay = 90;

/// A yearly pattern by weekday has the month in the selector's low bits, and which weekday above them.
constexpr int kYearlyMonthBits = 4;

constexpr sys_days ToDay(PackedDateTime date)
{
    // Counting days needs a valid month, so one out of range is brought to the nearest.
    const int month = std::clamp(date.Month(), 1, kMonthsPerYear);
    return year(date.Year()) / month / date.Day();
}

PackedDateTime ToDate(year_month_day date, int minute)
{
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), minute};
}

constexpr sys_days kFirstDay = ToDay(MinDate);
constexpr sys_days kLastDay = ToDay(MaxDate);

sys_days DayOfMonth(year_month month, int day)
{
    // Day 31 in April counts as 1 May and is cut to 30 April; day 0 becomes 1.
    return std::min<sys_days>(month / std::max(day, 1), month / last);
}

/// The n-th such weekday from the start of the month; the last in the period when n is more than `weeks`.
sys_days WeekdayOfPeriod(year_month first, months length, int weeks, int weekdayNumber, int n)
{
    // Weekday numbers run from 1 for Sunday to 7 for Saturday, while chrono counts Sunday as 0: 1
    // gives 7 % 7 = 0.
    const weekday wanted((weekdayNumber + kDaysPerWeek - 1) % kDaysPerWeek);
    // For a quarter, the last such weekday is looked up in its third month.
    if (n > weeks)
        return (first + length - months(1)) / wanted[last];
    return sys_days(first / wanted[1]) + std::chrono::weeks(std::max(n, 1) - 1);
}

sys_days MonthlyCandidate(const RecurrencePattern& pattern, year_month month)
{
    // Without a selector the value is the day of the month. Otherwise the selector is the weekday
    // and the value says which one.
    if (pattern.Selector() == 0)
        return DayOfMonth(month, pattern.Value());
    return WeekdayOfPeriod(month, months(1), kWeeksInAnyMonth, pattern.Selector(), pattern.Value());
}

sys_days QuarterlyCandidate(const RecurrencePattern& pattern, year_month month, int startDay)
{
    constexpr months kQuarter(kMonthsPerQuarter);
    if (pattern.Selector() != 0)
        return WeekdayOfPeriod(month, kQuarter, kWeeksInAnyQuarter, pattern.Selector(), pattern.Value());
    // Day 60 of a quarter that starts on 1 January is that day plus 59, which is 1 March in a
    // common year.
    if (pattern.Value() <= kHighestQuarterDay)
        return sys_days(month / 1) + days(startDay - 1) + days(std::max(pattern.Value(), 1) - 1);

    // A quarter's last day is told by the next one's first, so a quarter without a successor has none.
    const sys_days nextQuarter = DayOfMonth(month + kQuarter, startDay);
    // A day past kLastDay is returned as it is, and FindOccurrenceDate then drops it.
    return nextQuarter > kLastDay ? nextQuarter : nextQuarter - days(1);
}

sys_days YearlyCandidate(const RecurrencePattern& pattern, year_month month)
{
    if (pattern.Selector() <= kMonthsPerYear)
        return DayOfMonth(month, pattern.Value());
    // Selector 43 is 2 * 16 + 11, the second such weekday in November; with value 3 that is a
    // Tuesday.
    return WeekdayOfPeriod(month, months(1), kWeeksInAnyMonth, pattern.Value(),
                           pattern.Selector() >> kYearlyMonthBits);
}

/// Each period has one candidate, and later periods have later ones.
sys_days SearchPeriods(year_month period, months length, sys_days bound, Direction direction,
                       const auto& candidateOf)
{
    // The loop has no limit of its own and ends because the candidates keep moving with the
    // period. The first hit is the nearest only if the starting period is not already beyond it.
    for (;; period += length * StepOf(direction)) {
        const sys_days candidate = candidateOf(period);
        if (direction == Direction::Forward ? candidate >= bound : candidate <= bound)
            return candidate;
    }
}

year_month MonthOf(year_month_day date)
{
    return date.year() / date.month();
}

sys_days SearchMonths(const RecurrencePattern& pattern, sys_days bound, Direction direction)
{
    return SearchPeriods(MonthOf(bound), months(1), bound, direction,
                         [&](year_month month) { return MonthlyCandidate(pattern, month); });
}

sys_days SearchQuarters(const RecurrenceRule& rule, sys_days bound, Direction direction)
{
    constexpr months kQuarter(kMonthsPerQuarter);
    const month startMonth(std::clamp(rule.quarterStart / 100, 1, kMonthsPerYear));
    const int startDay = std::clamp(rule.quarterStart % 100, 1, 31);

    // No candidate lies before its quarter's first month, but one can lie well into the next quarter's.
    year_month period = MonthOf(bound);
    // With quarters that start in April and a bound in February, the month difference wraps round
    // to 10, and 10 % 3 = 1 leads back to January.
    period -= (period.month() - startMonth) % kQuarter;
    // If a quarter starts on 20 January, its last day is 19 April. A search from 5 April must
    // begin with that quarter, or it would go straight to 19 July.
    if (direction == Direction::Forward)
        period -= kQuarter;
    return SearchPeriods(period, kQuarter, bound, direction,
                         [&](year_month first) { return QuarterlyCandidate(rule.pattern, first, startDay); });
}

std::optional<sys_days> SearchYears(const RecurrencePattern& pattern, sys_days bound, Direction direction)
{
    // The low four bits are the month in both yearly forms. A remainder of 0, 13, 14 or 15 names
    // no month.
    const month wanted(pattern.Selector() % (1 << kYearlyMonthBits));
    if (!wanted.ok())
        return std::nullopt;
    return SearchPeriods(MonthOf(bound).year() / wanted, years(1), bound, direction,
                         [&](year_month month) { return YearlyCandidate(pattern, month); });
}

std::optional<sys_days> SearchWeeks(const RecurrencePattern& pattern, sys_days bound, Direction direction)
{
    // Three weeks, because the week before day number 0 shares its parity with the one after.
    constexpr int kLongestGap = 3 * kDaysPerWeek;
    const auto isInItsWeek = [&](sys_days day) {
        return pattern.Kind() == RecurrenceKind::Weekly ||
               static_cast<int>(IsOddWeek(ToDate(day, 0))) == pattern.Selector();
    };
    for (int distance = 0; distance <= kLongestGap; ++distance) {
        const sys_days day = bound + days(distance * StepOf(direction));
        // Bits 0 to 6 of the value stand for Sunday to Saturday, so 34 means Monday and Friday.
        // With none of them set, the loop runs out and gives nothing.
        if ((pattern.Value() >> weekday(day).c_encoding() & 1) != 0 && isInItsWeek(day))
            return day;
    }
    return std::nullopt;
}

std::optional<sys_days> Search(const RecurrenceRule& rule, sys_days bound, Direction direction)
{
    switch (rule.pattern.Kind()) {
    case RecurrenceKind::Weekly:
    case RecurrenceKind::BiWeekly:
        return SearchWeeks(rule.pattern, bound, direction);
    case RecurrenceKind::Monthly:
        return SearchMonths(rule.pattern, bound, direction);
    case RecurrenceKind::Quarterly:
        return SearchQuarters(rule, bound, direction);
    case RecurrenceKind::Yearly:
        return SearchYears(rule.pattern, bound, direction);
    case RecurrenceKind::None:
        break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PackedDateTime> FindOccurrenceDate(const RecurrenceRule& rule, PackedDateTime from,
                                                 Direction direction, Bound bound)
{
    sys_days start = ToDay(from) + days(bound == Bound::Exclusive ? StepOf(direction) : 0);
    // A start outside the valid range is moved to its edge when the search heads into the range.
    // When it heads away, the hit fails the test below.
    start = direction == Direction::Forward ? std::max(start, kFirstDay) : std::min(start, kLastDay);

    const auto day = Search(rule, start, direction);
    if (!day || *day < kFirstDay || *day > kLastDay)
        return std::nullopt;
    return ToDate(*day, from.Minute());
}

PackedDateTime OccurrenceNearestToLimit(const RecurrenceRule& rule, Direction limit)
{
    const PackedDateTime end = limit == Direction::Forward ? MaxDate.DateOnly() : MinDate;
    // Searching inward from the limit makes the first hit the outermost occurrence.
    return FindOccurrenceDate(rule, end, Opposite(limit), Bound::Inclusive).value_or(end);
}

PackedDateTime NextOccurrenceDate(const RecurrenceRule& rule, PackedDateTime from, Direction direction,
                                  Bound bound)
{
    if (const auto date = FindOccurrenceDate(rule, from, direction, bound))
        return *date;
    switch (rule.pattern.Kind()) {
    case RecurrenceKind::Weekly:
    case RecurrenceKind::BiWeekly:
        return from;
    case RecurrenceKind::None:
        return MaxDate;
    default:
        // This can lie behind `from`: past the last 15th, a monthly pattern for that day gives the
        // same 15th again. Callers that need a real step must compare the two.
        return OccurrenceNearestToLimit(rule, direction).WithMinute(from.Minute());
    }
}

bool IsOccurrenceDate(const RecurrenceRule& rule, PackedDateTime date)
{
    // The search keeps the minute, so equality depends on the day, and an empty result equals no
    // date.
    return FindOccurrenceDate(rule, date, Direction::Forward, Bound::Inclusive) == date;
}

}  // namespace qv
