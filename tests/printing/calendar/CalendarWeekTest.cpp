#include "printing/calendar/CalendarWeek.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Part = DayPlace::Part;

// December 2031 begins on a Monday, February 2026 on a Sunday; 1 March 2031 is a Saturday.
constexpr PackedDateTime Day(int year, int month, int day)
{
    return {year, month, day};
}

TEST(CalendarWeek, CountsTheWeekRowsOfAMonth)
{
    const struct {
        int days;
        bool mondayFirst;
        int year;
        int month;
        int rows;
    } cases[] = {
        {6, false, 2031, 12, 5},  // 31 days from a Monday: four whole weeks and three days
        {7, false, 2031, 12, 5}, {5, false, 2031, 12, 5},  // Monday 29 to Wednesday 31 make the fifth
        {7, false, 2026, 2, 4},  // 28 days from a Sunday, Sunday-first: exactly four
        {7, true, 2026, 2, 5},   // the Sunday sits alone at the end of the first Monday-first week
        {6, false, 2026, 2, 5},  // so it does in the Sat/Sun column
        {5, false, 2026, 2, 4},  // without it, Monday 2 to Friday 27
        {7, false, 2031, 3, 6},  // 31 days from a Saturday
        {5, false, 2031, 3, 5},  // the first printed day is Monday 3
    };
    for (const auto& [days, mondayFirst, year, month, rows] : cases)
        EXPECT_EQ(TCalendarWeek(days, mondayFirst).RowsOfMonth(year, month), rows)
            << days << " days, " << month << "/" << year << (mondayFirst ? ", Monday-first" : "");
}

TEST(CalendarWeek, MakesARangeWholeWeeks)
{
    const struct {
        int days;
        bool mondayFirst;
        DateSpan asked;
        DateSpan whole;
    } cases[] = {
        // Wednesday to the Tuesday after: the Sunday before to the Saturday after.
        {7, false, {Day(2031, 3, 12), Day(2031, 3, 18)}, {Day(2031, 3, 9), Day(2031, 3, 22)}},
        {7, true, {Day(2031, 3, 12), Day(2031, 3, 18)}, {Day(2031, 3, 10), Day(2031, 3, 23)}},
        // A 5-day week from a Sunday: Sunday-first starts on the Monday after, Monday-first on the one
        // before.
        {5, false, {Day(2031, 3, 9), Day(2031, 3, 9)}, {Day(2031, 3, 10), Day(2031, 3, 14)}},
        {5, true, {Day(2031, 3, 9), Day(2031, 3, 9)}, {Day(2031, 3, 3), Day(2031, 3, 7)}},
        // A 6-day week runs from Monday to Sunday, whatever the user's first day.
        {6, false, {Day(2031, 3, 12), Day(2031, 3, 12)}, {Day(2031, 3, 10), Day(2031, 3, 16)}},
        {6, false, {Day(2031, 3, 9), Day(2031, 3, 9)}, {Day(2031, 3, 3), Day(2031, 3, 9)}},
        // Across the end of a year.
        {7, false, {Day(2031, 12, 31), Day(2031, 12, 31)}, {Day(2031, 12, 28), Day(2032, 1, 3)}},
    };
    for (const auto& [days, mondayFirst, asked, whole] : cases) {
        const DateSpan made = TCalendarWeek(days, mondayFirst).WholeWeeks(asked);
        EXPECT_EQ(made.from, whole.from) << days << " days from " << asked.from;
        EXPECT_EQ(made.to, whole.to) << days << " days to " << asked.to;
    }
}

TEST(CalendarWeek, PutsEachDayInItsColumn)
{
    // The week of Sunday 9 March 2031.
    const struct {
        int days;
        bool mondayFirst;
        int date;
        std::optional<DayPlace> place;
    } cases[] = {
        {7, false, 9, DayPlace{0}},
        {7, false, 15, DayPlace{6}},
        {7, true, 9, DayPlace{6}},
        {7, true, 10, DayPlace{0}},
        {6, false, 10, DayPlace{0}},
        {6, false, 14, DayPlace{4}},
        {6, false, 15, DayPlace{5, Part::UpperHalf}},
        {6, false, 9, DayPlace{5, Part::LowerHalf}},
        {5, false, 14, DayPlace{4}},
        {5, false, 15, std::nullopt},
        {5, true, 9, std::nullopt},
    };
    for (const auto& [days, mondayFirst, date, place] : cases)
        EXPECT_EQ(TCalendarWeek(days, mondayFirst).PlaceOf(Day(2031, 3, date)), place)
            << days << " days, March " << date << (mondayFirst ? ", Monday-first" : "");

    // Saturday and the Sunday after it share a row of a 6-day week.
    const TCalendarWeek six(6, false);
    EXPECT_EQ(six.RowOffset(Day(2031, 3, 10), Day(2031, 3, 15)), 0);
    EXPECT_EQ(six.RowOffset(Day(2031, 3, 10), Day(2031, 3, 16)), 0);
    EXPECT_EQ(six.RowOffset(Day(2031, 3, 10), Day(2031, 3, 17)), 1);
}

TEST(CalendarWeek, NamesTheColumns)
{
    EXPECT_EQ(TCalendarWeek(7, false).ColumnName(0), "Sunday");
    EXPECT_EQ(TCalendarWeek(7, true).ColumnName(0), "Monday");
    EXPECT_EQ(TCalendarWeek(7, true).ColumnName(6), "Sunday");
    EXPECT_EQ(TCalendarWeek(6, false).ColumnName(5), "Sat/Sun");
    EXPECT_EQ(TCalendarWeek(5, false).ColumnName(4), "Friday");

    EXPECT_EQ(CutHeading("Wednesday", false, false), "Wednesday");
    EXPECT_EQ(CutHeading("Wednesday", true, false), "Wed");
    EXPECT_EQ(CutHeading("Sat/Sun", true, true), "Sat/Sun");
}

TEST(CalendarWeek, PutsTheSmallCalendarsInTheHeaderWhenTheLastRowHasNotThreeFreeCells)
{
    // The last days of March 2031, from Sunday 23 to Saturday 29.
    const struct {
        int days;
        bool mondayFirst;
        int last;
        bool header;
    } cases[] = {
        {7, false, 25, false}, {7, false, 26, false}, {7, false, 27, true}, {7, false, 29, true},
        {7, false, 23, false}, {7, true, 27, false},  {7, true, 28, true},  {7, true, 23, true},
        {6, false, 26, false}, {6, false, 27, true},  {6, false, 23, true}, {6, true, 27, true},
        {5, false, 25, false}, {5, false, 26, true},
    };
    for (const auto& [days, mondayFirst, last, header] : cases)
        EXPECT_EQ(TCalendarWeek(days, mondayFirst).CalendarsGoInHeader(false, Day(2031, 3, last)), header)
            << days << " days, last day March " << last << (mondayFirst ? ", Monday-first" : "");
    EXPECT_TRUE(TCalendarWeek(7, false).CalendarsGoInHeader(true, Day(2031, 3, 24)));

    // February 2026 ends on a Saturday.
    EXPECT_TRUE(TCalendarWeek(7, false).CalendarsGoInHeader(false, Day(2026, 2, 28)));
}

}  // namespace
}  // namespace qv
