/*
 * Checks a pattern's selector and value against the limits of its kind. Monthly and quarterly
 * patterns share one check and differ in their highest day and week, while yearly ones have their
 * own because their selector packs two numbers.
 */
#include "entries/recurrence/PatternCheck.h"

#include "storage/PackedDate.h"

namespace qv {
namespace {

constexpr int kMonthDays = 31;
constexpr int kQuarterDays = 90;
constexpr int kWeeksOfMonth = 5;
constexpr int kWeeksOfQuarter = 13;
constexpr int kYearlyMonthBits = 4;  ///< a yearly pattern by weekday has the month below which weekday

bool IsIn(int value, int low, int high)
{
    return value >= low && value <= high;
}

// kLast is 99, above every limit passed here, so it cannot be mistaken for a counted day or week.
bool IsDayOrLast(int value, int highest)
{
    return IsIn(value, 1, highest) || value == RecurrencePattern::kLast;
}

bool IsWeekday(int value)
{
    return IsIn(value, 1, kDaysPerWeek);
}

bool IsValidPeriodPattern(const RecurrencePattern& pattern, int highestDay, int highestWeek)
{
    // Selector 0 makes the value a day of the period. Any other selector has to be a weekday, and
    // the value then says which one in the period.
    if (pattern.Selector() == 0)
        return IsDayOrLast(pattern.Value(), highestDay);
    return IsWeekday(pattern.Selector()) && IsDayOrLast(pattern.Value(), highestWeek);
}

bool IsValidYearlyPattern(const RecurrencePattern& pattern)
{
    const int selector = pattern.Selector();
    // The two yearly forms cannot be confused: with a week of at least 1, the packed selector is
    // 17 or more.
    if (IsIn(selector, 1, kMonthsPerYear))
        return IsIn(pattern.Value(), 1, kMonthDays);
    // Selector 37 gives month 5 and which 2, the second such weekday in May. Selector 13 gives
    // month 13 and which 0, and fails. The last weekday is which 5 here, so kLast is not accepted.
    const int month = selector & ((1 << kYearlyMonthBits) - 1);
    const int which = selector >> kYearlyMonthBits;
    return IsIn(month, 1, kMonthsPerYear) && IsIn(which, 1, kWeeksOfMonth) && IsWeekday(pattern.Value());
}

}  // namespace

bool IsValidRepeatPattern(const RecurrencePattern& pattern)
{
    switch (pattern.Kind()) {
    case RecurrenceKind::Weekly:
        return (pattern.Value() & RecurrencePattern::kEveryWeekday) != 0;
    case RecurrenceKind::BiWeekly:
        return (pattern.Value() & RecurrencePattern::kEveryWeekday) != 0 && IsIn(pattern.Selector(), 0, 1);
    case RecurrenceKind::Monthly:
        return IsValidPeriodPattern(pattern, kMonthDays, kWeeksOfMonth);
    case RecurrenceKind::Quarterly:
        return IsValidPeriodPattern(pattern, kQuarterDays, kWeeksOfQuarter);
    case RecurrenceKind::Yearly:
        return IsValidYearlyPattern(pattern);
    case RecurrenceKind::None:
        return true;
    }
    // Kind() turns unknown stored kinds into None, so they count as valid above and do not get
    // here.
    return false;
}

}  // namespace qv
