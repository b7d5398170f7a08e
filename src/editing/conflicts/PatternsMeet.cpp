/*
 * Estimates whether two recurrence patterns can share a day by reducing each to a few numbers and
 * comparing those. PatternsMayMeet unpacks both patterns with ShapeOf and hands them to a
 * TPatternRules, which holds the quarter's start and the year that some rules need. MayMeet then
 * picks one rule by the pair of forms: the first shape chooses the outer case, the second the
 * inner one. Longer comparisons sit in helpers, several of which serve both orders of a pair.
 */
#include "editing/conflicts/ConflictCheck.h"

#include <algorithm>
#include <cstdlib>

// A quick look at two patterns: could they ever fall on the same day? The rules compare the days that each
// form names without stepping through a calendar, so they err on the side of a meeting, and the two orders of
// a pair are not always mirror images. Both orders are kept as they stand: the result is only a hint.

namespace qv {
namespace {

constexpr int kLast = RecurrencePattern::kLast;
constexpr int kLastDayForQuarter = 89;  ///< "last" where a day of the quarter is compared
constexpr int kLastDayForMonth = 30;    ///< "last" where a day of the month is compared with a quarter's
constexpr int kLastYearly = 5;

enum class Form {
    Weekly,
    BiWeekly,
    MonthDay,
    MonthWeekday,
    QuarterDay,
    QuarterWeekday,
    YearDate,
    YearWeekday,
    None
};

/// The fields of one pattern under the names that the rules use.
struct Shape {
    Form form = Form::None;
    int mask = 0;        ///< m: weekday mask
    int parity = 0;      ///< p
    int day = 0;         ///< d: of the month or the quarter
    int weekday = 0;     ///< w, v: 1 Sunday ... 7 Saturday
    int occurrence = 0;  ///< n of a month or a quarter, x of a year
    int month = 0;       ///< M
};

Shape ShapeOf(const RecurrencePattern& pattern)
{
    const int selector = pattern.Selector();
    const int value = pattern.Value();
    switch (pattern.Kind()) {
    case RecurrenceKind::Weekly:
        return {.form = Form::Weekly, .mask = value};
    case RecurrenceKind::BiWeekly:
        return {.form = Form::BiWeekly, .mask = value, .parity = selector};
    case RecurrenceKind::Monthly:
        if (selector == 0)
            return {.form = Form::MonthDay, .day = value};
        return {.form = Form::MonthWeekday, .weekday = selector, .occurrence = value};
    case RecurrenceKind::Quarterly:
        if (selector == 0)
            return {.form = Form::QuarterDay, .day = value};
        return {.form = Form::QuarterWeekday, .weekday = selector, .occurrence = value};
    case RecurrenceKind::Yearly:
        // Selectors up to 12 are a plain month. Larger ones pack occurrence and month as 16 * x +
        // M: 53 gives 53 / 16 = 3 and 53 % 16 = 5, the third such weekday of May.
        if (selector <= kMonthsPerYear)
            return {.form = Form::YearDate, .day = value, .month = selector};
        return {
            .form = Form::YearWeekday, .weekday = value, .occurrence = selector / 16, .month = selector % 16};
    case RecurrenceKind::None:
        break;
    }
    return {};
}

bool IsWeekdayIn(int mask, int weekday)
{
    // The range test must come first, since weekday 0 would shift by -1, which is undefined. Bit 0
    // is Sunday, so weekday 2 looks at bit 1: a mask of 6 holds Monday and Tuesday but not Sunday.
    return weekday >= 1 && weekday <= kDaysPerWeek && (mask >> (weekday - 1) & 1) != 0;
}

/// WEEK(n): the days 7n - 6 to 7n.
bool InWeek(int day, int n)
{
    return day >= 7 * n - 6 && day <= 7 * n;
}

int Replace99(int day, int with)
{
    return day == kLast ? with : day;
}

class TPatternRules {
public:
    TPatternRules(int quarterStart, int year)
        : quarterMonth_(quarterStart / 100), quarterDay_(quarterStart % 100), year_(year)
    {
    }

    bool MayMeet(const Shape& a, const Shape& b) const;

private:
    /// QPOS: which month of its quarter a month is, 1 to 3.
    int QuarterPosition(int month) const { return std::abs(month - quarterMonth_) % 3 + 1; }
    /// QDAY: a day of the quarter as a day of the month, roughly.
    int DayOfQuarterInMonth(int day) const { return (quarterDay_ + day - 1) % 32; }
    /// QWEEK: the week of the month in which the n-th weekday of the quarter falls, roughly.
    int QuarterWeek(int n) const { return (n - 1) % 4 + quarterDay_ / 7 + 1; }

    // Each month counts as 30 days of the quarter with both ends included, so a boundary day fits
    // two months. With a quarter starting in January, May is month |5 - 1| % 3 + 1 = 2 and covers
    // days 30 to 60.
    bool InQuarterMonth(int dayOfQuarter, int month) const
    {
        const int q = QuarterPosition(month);
        return 30 * (q - 1) <= dayOfQuarter && dayOfQuarter <= 30 * q;
    }

    bool OddWeekOf(int month, int day) const
    {
        if (month < 1 || month > kMonthsPerYear)
            return false;
        // The clamp keeps the date valid: kLast, or 30 in February, becomes the month's last day
        // before its week is looked up.
        return IsOddWeek({year_, month, std::clamp(day, 1, MonthLength(year_, month))});
    }

    // Rules shared by several rows, named after what they compare.

    /// A day of the month against the n-th weekday of a month.
    static bool DayInMonthWeek(int day, int n)
    {
        // Day 15 meets the third weekday, whose week is 15 to 21. A day above 31 is the "last"
        // marker; it also meets a fourth weekday, since a 28-day month ends in week 4. In such a
        // month the last weekday can fall as early as the 22nd.
        return (n != kLast && InWeek(day, n)) || (day > 31 && n == 4) || (day >= 22 && n == kLast);
    }

    bool MonthDayVsQuarterWeekday(int day, int n, bool strictLast) const
    {
        // With a quarter starting on 101, the sixth weekday gives 5 % 4 + 0 + 1 = 2, so days 8 to
        // 14 match. A start late in its month can push the result past 4, which is then treated
        // like the last weekday. strictLast leaves out the 22nd.
        const int k = n == kLast ? 5 : QuarterWeek(n);
        return (k < 5 && InWeek(day, k)) || (day > 31 && k == 4) ||
               (k >= 5 && (strictLast ? day > 22 : day >= 22));
    }

    static bool MonthDayVsYearWeekday(int day, int x, bool strictLast)
    {
        return (x < 5 && InWeek(day, x)) || (day > 31 && x == 4) ||
               (x >= 5 && (strictLast ? day > 22 : day >= 22));
    }

    bool MonthWeekdayVsQuarterDay(int n, int quarterDayValue) const
    {
        // With a start on the 1st, quarter day 40 becomes 40 % 32 = 8, in week 2. The "last"
        // marker is replaced before the sum: 89 becomes 25, which meets both the fourth and the
        // last weekday.
        const int y = DayOfQuarterInMonth(Replace99(quarterDayValue, kLastDayForQuarter));
        return (n != kLast && InWeek(y, n)) || (y > 28 && n == 4) || (y >= 22 && n == kLast);
    }

    bool QuarterDayVsYearDate(int quarterDayValue, int month, int day) const
    {
        const int d = Replace99(quarterDayValue, kLastDayForQuarter);
        // Three days of leeway absorb the rough conversion: with a quarter starting on 101, day 40
        // becomes 8, so February 5 to 11 pass, and the true date is February 9.
        return InQuarterMonth(d, month) && std::abs(day - DayOfQuarterInMonth(d)) <= 3;
    }

    bool QuarterDayVsYearWeekday(int quarterDayValue, int month, int x) const
    {
        const int d = Replace99(quarterDayValue, kLastDayForQuarter);
        const int y = DayOfQuarterInMonth(d);
        return InQuarterMonth(d, month) && ((x < 5 && InWeek(y, x)) || (x >= 5 && y > 22));
    }

    /// The n-th weekday of a quarter taken as a day of the quarter: 7n, or 90 for the last one.
    static int QuarterWeekdayDay(int n) { return n == kLast ? 90 : 7 * n; }

    bool QuarterWeekdayVsYearDate(int n, int month, int day) const
    {
        const int t = QuarterWeekdayDay(n);
        if (!InQuarterMonth(t, month))
            return false;
        // t is 90 only for the last weekday, as 90 is no multiple of 7. Otherwise n = 6 gives t =
        // 42 and week 5 % 4 + 1 = 2, so days 8 to 14 match.
        return t == 90 ? day > 22 : InWeek(day, (n - 1) % 4 + 1);
    }

    bool QuarterWeekdayVsYearWeekday(int n, int w, int month, int x, int v) const
    {
        const int t = QuarterWeekdayDay(n);
        if (!InQuarterMonth(t, month))
            return false;
        // "Last" is folded into 4 on both sides, so the twelfth and the last weekday of a quarter
        // both meet the fourth and the last of the yearly month.
        const int k = t == 90 ? 4 : (n - 1) % 4 + 1;
        return (x == kLastYearly ? 4 : x) == k && v == w;
    }

    int quarterMonth_;
    int quarterDay_;
    int year_;
};

// The shape `a` belongs to the entry under test, so a change to one row calls for a look at the
// row with the forms swapped. The inner defaults mostly stand for YearWeekday, but gather several
// forms under Weekly and BiWeekly; a new Form would fall into them unnoticed.
bool TPatternRules::MayMeet(const Shape& a, const Shape& b) const
{
    using enum Form;
    // With no form there is nothing to rule out. Returning here also keeps None out of the inner
    // defaults.
    if (a.form == None || b.form == None)
        return true;

    switch (a.form) {
    case Weekly:
        switch (b.form) {
        case Weekly:
        case BiWeekly:
            return (a.mask & b.mask) != 0;
        case MonthWeekday:
        case QuarterWeekday:
        case YearWeekday:
            return IsWeekdayIn(a.mask, b.weekday);
        // These forms name days by number, whose weekday shifts from one occurrence to another, so
        // a weekday mask cannot exclude them.
        default:
            return true;
        }

    case BiWeekly:
        switch (b.form) {
        case Weekly:
            return (a.mask & b.mask) != 0;
        case BiWeekly:
            return (a.mask & b.mask) != 0 && a.parity == b.parity;
        case MonthDay:
        case QuarterDay:
            return true;
        case YearDate:
            // A nonzero parity means the odd weeks, so a date in an odd week meets only such a
            // pattern.
            return OddWeekOf(b.month, b.day) == (a.parity != 0);
        default:
            return IsWeekdayIn(a.mask, b.weekday);
        }

    case MonthDay:
        switch (b.form) {
        case Weekly:
        case BiWeekly:
            return true;
        case MonthDay:
        case YearDate:
            return a.day == b.day;
        case MonthWeekday:
            return DayInMonthWeek(a.day, b.occurrence);
        case QuarterDay:
            return std::abs(Replace99(a.day, kLastDayForMonth) -
                            DayOfQuarterInMonth(Replace99(b.day, kLastDayForQuarter))) <= 1;
        case QuarterWeekday:
            return MonthDayVsQuarterWeekday(a.day, b.occurrence, true);
        default:
            return MonthDayVsYearWeekday(a.day, b.occurrence, true);
        }

    case MonthWeekday:
        switch (b.form) {
        case Weekly:
        case BiWeekly:
            return IsWeekdayIn(b.mask, a.weekday);
        case MonthDay:
        case YearDate:
            return DayInMonthWeek(b.day, a.occurrence);
        case MonthWeekday:
            return (a.occurrence == b.occurrence || (a.occurrence == kLast && b.occurrence == 4) ||
                    (a.occurrence == 4 && b.occurrence == kLast)) &&
                   a.weekday == b.weekday;
        case QuarterDay:
            return MonthWeekdayVsQuarterDay(a.occurrence, b.day);
        case QuarterWeekday:
            // The twelfth and the fourth stand in for the last ones: with a start on the 1st,
            // QuarterWeek(12) is 11 % 4 + 0 + 1 = 4, so the last Friday of the quarter meets the
            // last Friday of a month.
            return QuarterWeek(Replace99(b.occurrence, 12)) == Replace99(a.occurrence, 4) &&
                   a.weekday == b.weekday;
        default:
            return (a.occurrence == b.occurrence || (a.occurrence == kLast && b.occurrence >= kLastYearly)) &&
                   a.weekday == b.weekday;
        }

    case QuarterDay:
        switch (b.form) {
        case Weekly:
        case BiWeekly:
            return true;
        case MonthDay:
            return std::abs(Replace99(b.day, kLastDayForMonth) -
                            DayOfQuarterInMonth(Replace99(a.day, kLastDayForQuarter))) <= 1;
        case MonthWeekday:
            return MonthWeekdayVsQuarterDay(b.occurrence, a.day);
        case QuarterDay:
            return a.day == b.day;
        case QuarterWeekday:
            return (b.occurrence != kLast && InWeek(a.day, b.occurrence)) ||
                   (a.day > 91 && b.occurrence == 12) || (a.day >= 83 && b.occurrence == kLast);
        case YearDate:
            return QuarterDayVsYearDate(a.day, b.month, b.day);
        default:
            return QuarterDayVsYearWeekday(a.day, b.month, b.occurrence);
        }

    case QuarterWeekday:
        switch (b.form) {
        case Weekly:
        case BiWeekly:
            return IsWeekdayIn(b.mask, a.weekday);
        case MonthDay:
            return MonthDayVsQuarterWeekday(b.day, a.occurrence, false);
        case MonthWeekday:
            return QuarterWeek(Replace99(a.occurrence, 12)) == Replace99(b.occurrence, 4) &&
                   a.weekday == b.weekday;
        case QuarterDay:
            return (a.occurrence != kLast && InWeek(b.day, a.occurrence)) ||
                   (b.day > 91 && a.occurrence == 12) || (b.day >= 84 && a.occurrence == kLast);
        case QuarterWeekday:
            // A 90-day quarter is 12 weeks and 6 days, so one weekday comes only 12 times in it
            // and its twelfth is also its last.
            return (a.occurrence == b.occurrence || (a.occurrence == kLast && b.occurrence == 12) ||
                    (a.occurrence == 12 && b.occurrence == kLast)) &&
                   a.weekday == b.weekday;
        case YearDate:
            return QuarterWeekdayVsYearDate(a.occurrence, b.month, b.day);
        default:
            return QuarterWeekdayVsYearWeekday(a.occurrence, a.weekday, b.month, b.occurrence, b.weekday);
        }

    case YearDate:
        switch (b.form) {
        case Weekly:
            return true;
        case BiWeekly:
            return OddWeekOf(a.month, a.day) == (b.parity != 0);
        case MonthDay:
            return a.day == b.day;
        case MonthWeekday:
            return DayInMonthWeek(a.day, b.occurrence);
        case QuarterDay:
            return QuarterDayVsYearDate(b.day, a.month, a.day);
        case QuarterWeekday:
            return QuarterWeekdayVsYearDate(b.occurrence, a.month, a.day);
        case YearDate:
            return a.day == b.day && a.month == b.month;
        default:
            return ((b.occurrence < 5 && InWeek(a.day, b.occurrence)) ||
                    (b.occurrence >= 5 && a.day >= 22)) &&
                   a.month == b.month;
        }

    case YearWeekday:
        switch (b.form) {
        case Weekly:
        case BiWeekly:
            return IsWeekdayIn(b.mask, a.weekday);
        case MonthDay:
            return MonthDayVsYearWeekday(b.day, a.occurrence, false);
        case MonthWeekday:
            return (a.occurrence == b.occurrence || (b.occurrence == kLast && a.occurrence >= 4)) &&
                   a.weekday == b.weekday;
        case QuarterDay:
            return QuarterDayVsYearWeekday(b.day, a.month, a.occurrence);
        case QuarterWeekday:
            return QuarterWeekdayVsYearWeekday(b.occurrence, b.weekday, a.month, a.occurrence, a.weekday);
        case YearDate:
            return ((a.occurrence < 5 && InWeek(b.day, a.occurrence)) ||
                    (a.occurrence >= 5 && b.day >= 22)) &&
                   a.month == b.month;
        default:
            // Fourth and last count as equal because a weekday that comes four times in the month
            // has both on the same day.
            return (a.occurrence == b.occurrence || (a.occurrence == 4 && b.occurrence >= 5) ||
                    (b.occurrence == 4 && a.occurrence >= 5)) &&
                   a.month == b.month && a.weekday == b.weekday;
        }

    case None:
        break;
    }
    return true;
}

}  // namespace

bool PatternsMayMeet(const RecurrencePattern& ours, const RecurrencePattern& theirs, int quarterStart,
                     int year)
{
    return TPatternRules(quarterStart, year).MayMeet(ShapeOf(ours), ShapeOf(theirs));
}

}  // namespace qv
