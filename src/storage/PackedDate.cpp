/*
 * Date arithmetic runs through a plain day count, with day 0 on 1 January 1984. DateAdd and
 * DateSubtract unpack into a Date, which may hold an impossible day or a year outside the limits;
 * Move then cuts the day, applies the limit and packs the result. Weekdays, week parity and the
 * comparison with today all derive from GetDayNumber. Months read from a packed date are clamped
 * before they index a table, since the four-bit field can hold 0 to 15.
 */
#include "storage/PackedDate.h"

#include "platform/Clock.h"
#include "storage/Text.h"
#include "storage/userdef/Preferences.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>

namespace qv {

namespace {

constexpr int kFebruary = 2;
constexpr std::array<int, kMonthsPerYear> MonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr auto kCommonDaysBeforeMonth = [] {
    std::array<int, kMonthsPerYear> days{};
    std::exclusive_scan(MonthLengths.begin(), MonthLengths.end(), days.begin(), 0);
    return days;
}();

constexpr int kDayZeroYear = 1984;

/// The calendar repeats after this many years and days.
constexpr int kCycleYears = 400;
constexpr int kCycleDays = 146'097;

/// More of any unit than lie between any two dates, and few enough not to overflow.
constexpr std::int64_t kFarthestMove = 2'000'000;

/// A date on its way: unlike a packed one it can lie any distance outside the range.
struct Date {
    int year;
    int month;
    int day;
};

// Rounds down where the built-in division rounds towards zero, so that days before 1984 get the
// right year and weekday: -1 by 7 gives -1, and FloorModulo then gives 6. The divisor must be
// positive.
constexpr int FloorDivide(int number, int divisor)
{
    return number / divisor - (number % divisor < 0 ? 1 : 0);
}

constexpr int FloorModulo(int number, int divisor)
{
    return number - FloorDivide(number, divisor) * divisor;
}

constexpr int ValidMonth(int month)
{
    return std::clamp(month, 1, kMonthsPerYear);
}

constexpr int LeapYearsBefore(int year)
{
    return FloorDivide(year - 1, 4) - FloorDivide(year - 1, 100) + FloorDivide(year - 1, kCycleYears);
}

// 1985 starts at 365 + 481 - 480 = 366, because 1984 itself is a leap year.
constexpr int FirstDayOfYear(int year)
{
    return 365 * (year - kDayZeroYear) + LeapYearsBefore(year) - LeapYearsBefore(kDayZeroYear);
}

int DaysBeforeMonth(int year, int month)
{
    return kCommonDaysBeforeMonth[month - 1] + (month > kFebruary && IsLeapYear(year) ? 1 : 0);
}

int DayNumberOf(Date date)
{
    return FirstDayOfYear(date.year) + DaysBeforeMonth(date.year, date.month) + date.day - 1;
}

// Day 366 gives the year estimate 1984 + 366 * 400 / 146097 = 1985, whose first day is 366, so the
// result is 1 January 1985.
Date DateOfDayNumber(int dayNumber)
{
    // Both estimates are at most one out.
    int year = kDayZeroYear + FloorDivide(dayNumber, kCycleDays) * kCycleYears +
               FloorModulo(dayNumber, kCycleDays) * kCycleYears / kCycleDays;
    if (dayNumber < FirstDayOfYear(year))
        --year;
    else if (dayNumber >= FirstDayOfYear(year + 1))
        ++year;

    const int dayOfYear = dayNumber - FirstDayOfYear(year);
    // No month exceeds 31 days, so this estimate can only be too early: day 59 of a common year
    // gives February, and the next test makes it 1 March.
    int month = dayOfYear / 31 + 1;
    if (month < kMonthsPerYear && dayOfYear >= DaysBeforeMonth(year, month + 1))
        ++month;
    return {year, month, dayOfYear - DaysBeforeMonth(year, month) + 1};
}

Date MovedByDays(Date date, int days)
{
    // Going back from a day that its month lacks, 31 February say, must not end in the next month.
    if (days <= 0 && date.day + days >= 1)
        return {date.year, date.month, date.day + days};
    return DateOfDayNumber(DayNumberOf(date) + days);
}

// Keeps the day even where the new month is shorter: 31 January plus one month becomes 31
// February, which Move cuts to 28 or 29.
Date MovedByMonths(Date date, int months)
{
    const int sinceJanuary = date.month - 1 + months;
    return {date.year + FloorDivide(sinceJanuary, kMonthsPerYear),
            FloorModulo(sinceJanuary, kMonthsPerYear) + 1, date.day};
}

Date Moved(Date date, int count, DateUnit unit)
{
    switch (unit) {
    case DateUnit::Days:
        return MovedByDays(date, count);
    case DateUnit::Weeks:
        return MovedByDays(date, count * kDaysPerWeek);
    case DateUnit::Months:
        return MovedByMonths(date, count);
    case DateUnit::Years:
        return MovedByMonths(date, count * kMonthsPerYear);
    }
    return date;
}

enum class Direction { Back = -1, Forward = 1 };

bool Move(PackedDateTime& date, std::int64_t count, DateUnit unit, Direction direction)
{
    const auto steps = static_cast<int>(std::clamp(count, -kFarthestMove, kFarthestMove));
    const Date start = {date.Year(), ValidMonth(date.Month()), std::max(date.Day(), 1)};
    const auto [year, month, day] = Moved(start, steps * static_cast<int>(direction), unit);

    // A negative count reverses the direction. Only the limit ahead is tested, so a date already
    // beyond the other one is not pulled in.
    const bool forward = (direction == Direction::Forward) == (steps >= 0);
    // Years are enough to compare, since the limits are a 1 January and a 31 December.
    const bool pastLimit = forward ? year > MaxDate.Year() : year < MinDate.Year();
    if (pastLimit)
        date = (forward ? MaxDate : MinDate).WithMinute(date.Minute());
    else
        date = {year, month, std::min(day, MonthLength(year, month)), date.Minute()};
    return pastLimit;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, PackedDateTime value)
{
    out << Printf("%04d-%02d-%02d ", value.Year(), value.Month(), value.Day());
    // Minute 1440 still prints as 24:00, while larger values such as kNoTime appear as a raw
    // number in brackets.
    if (value.Minute() > kEndOfDay)
        return out << '(' << value.Minute() << ')';
    return out << Printf("%02d:%02d", value.Minute() / kMinutesPerHour, value.Minute() % kMinutesPerHour);
}

PackedDateTime GetPackedNow()
{
    const LocalTime now = LocalNow();
    return {now.year, now.month, now.day, now.hour * kMinutesPerHour + now.minute};
}

bool DateAdd(PackedDateTime& date, std::int64_t count, DateUnit unit)
{
    return Move(date, count, unit, Direction::Forward);
}

bool DateSubtract(PackedDateTime& date, std::int64_t count, DateUnit unit)
{
    return Move(date, count, unit, Direction::Back);
}

PackedDateTime AddDays(PackedDateTime date, std::int64_t days)
{
    DateAdd(date, days, DateUnit::Days);
    return date;
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % kCycleYears == 0);
}

int MonthLength(int year, int month)
{
    return MonthLengths[ValidMonth(month) - 1] + (month == kFebruary && IsLeapYear(year) ? 1 : 0);
}

std::int32_t GetDayNumber(PackedDateTime date)
{
    return DayNumberOf({date.Year(), ValidMonth(date.Month()), date.Day()});
}

// Minute 1440 gives the same number as minute 0 of the next day.
std::int64_t GetMinuteNumber(PackedDateTime time)
{
    return std::int64_t{GetDayNumber(time)} * kMinutesPerDay + time.Minute();
}

int GetWeekday(PackedDateTime date)
{
    return FloorModulo(GetDayNumber(date), kDaysPerWeek) + 1;
}

// When the week starts on Monday, a Sunday such as day 0 becomes -1, which wraps to 6 and returns
// 7.
int GetDayOfWeek(PackedDateTime date)
{
    const int firstDay = gDisplayOptions.Has(DisplayOption::WeekStartsMonday) ? 1 : 0;
    return FloorModulo(GetDayNumber(date) - firstDay, kDaysPerWeek) + 1;
}

int CompareWithToday90(PackedDateTime date)
{
    constexpr int kNearDays = 90;
    const int daysBack = GetDayNumber(GetPackedNow()) - GetDayNumber(date);
    return (daysBack > kNearDays) - (daysBack < -kNearDays);
}

// Weeks before day 0 can leave a remainder of -1, so the test is for non-zero, not for 1.
bool IsOddWeek(PackedDateTime date)
{
    // Rounding towards zero makes one week of days -6 to 6. Stored patterns depend on that.
    return GetDayNumber(date) / kDaysPerWeek % 2 != 0;
}

bool IsDayOff(PackedDateTime date)
{
    const int day = GetWeekday(date) - 1;
    const int first = gPreferences.workWeekFirst;
    const int last = gPreferences.workWeekLast;
    // A working week may wrap past Saturday: with first 5 and last 1, days 2 to 4, Tuesday to
    // Thursday, are off.
    return first <= last ? day < first || day > last : day < first && day > last;
}

}  // namespace qv
