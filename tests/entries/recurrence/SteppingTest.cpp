/*
 * Checks the search for the occurrence dates of a recurrence rule against libical, for patterns
 * that an iCalendar rule can express too, and against hand-written dates for quarters and the ends
 * of the date range. Equivalents pairs patterns with rules, ReferenceDates expands a rule into an
 * ascending list, and a binary search in that list gives the answer expected for a day. The last
 * test expects no particular dates, just that the search ends and stays within MinDate and
 * MaxDate.
 */
#include "entries/recurrence/Stepping.h"

#include "storage/Text.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qv {
namespace {

using enum RecurrenceKind;
using enum Direction;
using enum Bound;

constexpr int kLast = RecurrencePattern::kLast;
// Sunday comes first because bit 0 of a weekday mask stands for it.
constexpr const char* kWeekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

struct Equivalent {
    RecurrencePattern pattern;
    std::string rule;
    const char* start = "19840101";
};

// Turns a mask into a BYDAY list: 0x2A has bits 1, 3 and 5 set and gives "MO,WE,FR".
std::string WeekdayList(int mask)
{
    std::string list;
    for (int day = 0; day < 7; ++day)
        if ((mask >> day & 1) != 0)
            list += (list.empty() ? "" : ",") + std::string(kWeekdays[day]);
    return list;
}

/// That day, or the last of a shorter month.
std::string ClampedDay(int day)
{
    if (day <= 28)
        return Printf("BYMONTHDAY=%d", day);
    // BYSETPOS=-1 takes the last candidate that the month has: day 31 lists 28 to 31, of which
    // April has 28 to 30 and so yields 30.
    std::string rule = "BYSETPOS=-1;BYMONTHDAY=28";
    for (int later = 29; later <= day; ++later)
        rule += Printf(",%d", later);
    return rule;
}

std::vector<Equivalent> Equivalents()
{
    std::vector<Equivalent> all = {{RecurrencePattern::Daily(), "FREQ=DAILY"},
                                   {{Monthly, 0, kLast}, "FREQ=MONTHLY;BYMONTHDAY=-1"}};
    for (const int mask : {0x01, 0x40, 0x41, 0x2A}) {
        // WKST=SU decides which days share a week. With weeks from Monday, Sunday 1 January and
        // Saturday 7 January 1984 would fall in different weeks, and INTERVAL=2 would skip one of
        // them.
        const std::string days = ";WKST=SU;BYDAY=" + WeekdayList(mask);
        all.push_back({{Weekly, 0, mask}, "FREQ=WEEKLY" + days});
        all.push_back({{BiWeekly, 0, mask}, "FREQ=WEEKLY;INTERVAL=2" + days});
        // Selector 1 takes the weeks that selector 0 leaves out, so libical starts one Sunday
        // later.
        all.push_back({{BiWeekly, 1, mask}, "FREQ=WEEKLY;INTERVAL=2" + days, "19840108"});
    }
    for (const int day : {1, 15, 29, 30, 31})
        all.push_back({{Monthly, 0, day}, "FREQ=MONTHLY;" + ClampedDay(day)});
    for (const auto& [month, day] : {std::pair{1, 1}, {2, 28}, {2, 29}, {4, 31}, {12, 31}})
        all.push_back({{Yearly, month, day}, Printf("FREQ=YEARLY;BYMONTH=%d;", month) + ClampedDay(day)});
    for (int which = 1; which <= 5; ++which) {
        for (const auto& [weekday, month] : {std::pair{1, 2}, {7, 12}}) {
            // 5 stands for the last such weekday: -1 for libical and kLast in a monthly pattern. A
            // yearly pattern packs it with the month instead, so the last Saturday of December is
            // 5 * 16 + 12 = 92.
            const std::string day = Printf("BYDAY=%d%s", which == 5 ? -1 : which, kWeekdays[weekday - 1]);
            all.push_back({{Monthly, weekday, which == 5 ? kLast : which}, "FREQ=MONTHLY;" + day});
            all.push_back(
                {{Yearly, which * 16 + month, weekday}, Printf("FREQ=YEARLY;BYMONTH=%d;", month) + day});
        }
    }
    return all;
}

std::vector<PackedDateTime> ReferenceDates(const Equivalent& equivalent, int lastYear)
{
    std::vector<PackedDateTime> dates;
    icalrecur_iterator* iterator = icalrecur_iterator_new(
        icalrecurrencetype_from_string(equivalent.rule.c_str()), icaltime_from_string(equivalent.start));
    for (icaltimetype next = icalrecur_iterator_next(iterator); next.year != 0 && next.year <= lastYear;
         next = icalrecur_iterator_next(iterator))
        dates.emplace_back(next.year, next.month, next.day);
    icalrecur_iterator_free(iterator);
    return dates;
}

TEST(Stepping, AgreesWithLibicalFromEveryDayOfFourDecades)
{
    for (const Equivalent& equivalent : Equivalents()) {
        SCOPED_TRACE(equivalent.rule);
        const RecurrenceRule rule{equivalent.pattern};
        const auto dates = ReferenceDates(equivalent, 2025);
        // A yearly pattern yields one date for each year from 1984 to 2025, which makes 42.
        ASSERT_GE(dates.size(), 42U);

        // Beginning after the first date and ending before the last keeps onOrAfter[-1] and *after
        // within the list.
        for (auto day = AddDays(dates.front(), 1); day < dates.back(); day = AddDays(day, 1)) {
            // The range is empty between occurrences and holds one date on an occurrence. For the
            // last day of the month and 29 February 1984, onOrAfter is that day, after is 31 March
            // and onOrAfter[-1] is 31 January.
            const auto [onOrAfter, after] = std::ranges::equal_range(dates, day);
            ASSERT_EQ(FindOccurrenceDate(rule, day, Forward, Inclusive), *onOrAfter) << day;
            ASSERT_EQ(FindOccurrenceDate(rule, day, Forward, Exclusive), *after) << day;
            ASSERT_EQ(FindOccurrenceDate(rule, day, Backward, Inclusive), after[-1]) << day;
            ASSERT_EQ(FindOccurrenceDate(rule, day, Backward, Exclusive), onOrAfter[-1]) << day;
            ASSERT_EQ(IsOccurrenceDate(rule, day), onOrAfter != after) << day;
        }
    }
}

TEST(Stepping, CountsQuartersFromTheQuarterStart)
{
    const struct {
        // Month * 100 + day, so 1115 starts quarters on the 15th of November, February, May and
        // August. Selector 0 counts days, 1 to 7 a weekday from Sunday. With 131 the second
        // quarter would start on 31 April, which runs over to 1 May.
        int quarterStart, selector, value;
        std::vector<PackedDateTime> dates;
    } cases[] = {
        {101, 0, kLast, {{2001, 3, 31}, {2001, 6, 30}, {2001, 9, 30}, {2001, 12, 31}, {2002, 3, 31}}},
        {1115, 0, 1, {{2000, 11, 15}, {2001, 2, 15}, {2001, 5, 15}, {2001, 8, 15}, {2001, 11, 15}}},
        {1115, 0, kLast, {{2000, 11, 14}, {2001, 2, 14}, {2001, 5, 14}, {2001, 8, 14}}},
        // Day 90 spills into the next quarter from a February of 28 days.
        {201, 0, 90, {{2001, 1, 29}, {2001, 5, 1}, {2001, 7, 29}, {2001, 10, 29}}},
        {228, 0, 90, {{2001, 2, 25}, {2001, 5, 28}, {2001, 8, 25}}},
        // Weekdays count from the first of the month, which lies before the quarter's start.
        {115, 2, 1, {{2001, 1, 1}, {2001, 4, 2}, {2001, 7, 2}, {2001, 10, 1}}},
        {101, 6, 12, {{2001, 3, 23}, {2001, 6, 22}, {2001, 9, 21}}},
        {301, 6, kLast, {{2001, 2, 23}, {2001, 5, 25}, {2001, 8, 31}, {2001, 11, 30}}},
        {131, 0, 1, {{2001, 1, 31}, {2001, 5, 1}, {2001, 7, 31}}},
    };
    for (const auto& [quarterStart, selector, value, dates] : cases) {
        const RecurrenceRule rule{{Quarterly, selector, value}, quarterStart};
        // Both ends are included, since an inclusive search finds the first and the last date
        // themselves.
        for (auto day = dates.front(); day <= dates.back(); day = AddDays(day, 1)) {
            const auto [onOrAfter, after] = std::ranges::equal_range(dates, day);
            ASSERT_EQ(FindOccurrenceDate(rule, day, Forward, Inclusive), *onOrAfter) << day;
            ASSERT_EQ(FindOccurrenceDate(rule, day, Backward, Inclusive), after[-1]) << day;
        }
    }
}

// A quarter may begin before the lower limit and still have an occurrence inside it: day 60
// counted from 15 November 1752 is 13 January 1753.
TEST(Stepping, StaysInsideTheLimitsAndKeepsTheMinute)
{
    // 1 January 1753 is a Monday, and 31 December 2099 a Thursday.
    const struct {
        RecurrenceRule rule;
        PackedDateTime from;
        Direction direction;
        // NextOccurrenceDate gives a date even where FindOccurrenceDate has none: day 10 of the
        // month, searched forward from 20 December 2099, gives 10 December, which lies behind the
        // start.
        PackedDateTime expected;
        bool exists;
    } cases[] = {
        {{{Weekly, 0, 0x10}}, {2099, 12, 25, 1439}, Forward, {2099, 12, 31, 1439}, true},
        {{{Weekly, 0, 0x20}}, {2099, 12, 27, 5}, Forward, {2099, 12, 27, 5}, false},
        {{{Weekly, 0, 0x02}}, {1753, 1, 4}, Backward, {1753, 1, 1}, true},
        {{{BiWeekly, 0, 0x01}}, {1753, 1, 4}, Backward, {1753, 1, 4}, false},
        {{{Monthly, 0, 10}}, {2099, 12, 20, 7}, Forward, {2099, 12, 10, 7}, false},
        {{{Monthly, 0, 10}}, {1753, 1, 5}, Backward, {1753, 1, 10}, false},
        {{{Monthly, 5, kLast}}, {2099, 12, 1}, Forward, {2099, 12, 31}, true},
        {{{Monthly, 0, kLast}}, {1900, 2, 1}, Forward, {1900, 2, 28}, true},
        {{{Quarterly, 0, 60}, 1115}, {2099, 11, 20}, Forward, {2099, 10, 13}, false},
        {{{Quarterly, 0, 60}, 1115}, {1753, 1, 1}, Forward, {1753, 1, 13}, true},
        {{{Quarterly, 0, kLast}}, {2099, 11, 1}, Forward, {2099, 9, 30}, false},
        {{{Yearly, 3, 1}}, {2099, 6, 1}, Forward, {2099, 3, 1}, false},
        {{{Yearly, 3, 1}}, {1753, 2, 1}, Backward, {1753, 3, 1}, false},
        {{{Yearly, 3, 1}}, {0, 0, 0, kNoTime}, Forward, {1753, 3, 1, kNoTime}, true},
        {{{Weekly, 0, 0}}, {2001, 1, 1}, Forward, {2001, 1, 1}, false},
        {{{None, 0, 0}}, {2001, 1, 1, 9}, Backward, MaxDate, false},
    };
    for (const auto& [rule, from, direction, expected, exists] : cases) {
        EXPECT_EQ(NextOccurrenceDate(rule, from, direction, Exclusive), expected) << from;
        EXPECT_EQ(FindOccurrenceDate(rule, from, direction, Exclusive).has_value(), exists) << from;
    }
}

TEST(Stepping, EndsOnAnyPatternAndDateThatAFileMayHold)
{
    for (const auto kind : {Weekly, BiWeekly, Monthly, Quarterly, Yearly})
        for (int selector = 0; selector < 128; ++selector)
            for (const int value : {0, 5, 8, 32, 98, 127})
                for (const PackedDateTime from : {PackedDateTime{4095, 15, 31}, {2001, 0, 0}, {}})
                    for (const Direction direction : {Forward, Backward}) {
                        // The quarter starts run up to 64897, and 511 and 1022 are the only ones
                        // that form a month and a day.
                        const RecurrenceRule rule{{kind, selector, value}, selector * 511};
                        const auto date = FindOccurrenceDate(rule, from, direction, Exclusive);
                        ASSERT_TRUE(!date || (*date >= MinDate && *date <= MaxDate));
                    }
}

}  // namespace
}  // namespace qv
