/*
 * Compares the text made for dates, times, durations, priorities and recurrences with literal
 * results. The tables concentrate on the limits where the wording changes, and on damaged or
 * missing values. Two globals steer the outcome: gDisplayOptions chooses the order of day and
 * month and the kind of clock, and gNow is the point from which dates and stopwatches are judged.
 * The tests therefore set the options right before the calls that depend on them.
 */
#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/format/DurationText.h"
#include "entries/format/NumberText.h"
#include "entries/format/RecurrenceText.h"
#include "storage/userdef/Preferences.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using Format = TWorkstationTest;

TEST_F(Format, DatesFollowTheStyleAndTheUsersOrder)
{
    using enum DateStyle;
    // Automatic shows the weekday up to 90 days ahead and the year from day 91, which puts the
    // test clock on 12 March 2031. The first days of 1752 and 2100 stand for an open range, while
    // a month of 0 or 13 or the year 2101 reads as None.
    const struct {
        PackedDateTime date;
        DateStyle style;
        const char *monthFirst, *dayFirst;
    } cases[] = {
        {{1994, 1, 5}, Weekday, "Wed-Jan 5", "Wed-5 Jan"},
        {{1994, 1, 5}, Year, "Jan 5,1994", " 5 Jan 1994"},
        {{1994, 12, 25}, Year, "Dec 25,1994", "25 Dec 1994"},
        {{1994, 12, 25}, WeekdayAndYear, "Sun-Dec 25,1994", "Sun-25 Dec 1994"},
        {{2031, 6, 10}, Automatic, "Tue-Jun 10", "Tue-10 Jun"},  // 90 days ahead
        {{2031, 6, 11}, Automatic, "Jun 11,2031", "11 Jun 2031"},
        {{}, Year, "None", "None"},
        {{2031, 13, 1}, Year, "None", "None"},
        {{2031, 0, 1}, Year, "None", "None"},
        {{2101, 1, 1}, Year, "None", "None"},
        {{1752, 1, 1}, Year, "No Lower Limit", "No Lower Limit"},
        {{2100, 1, 1}, Year, "No Upper Limit", "No Upper Limit"},
    };
    for (const auto& [date, style, monthFirst, dayFirst] : cases) {
        // Has to be reset for each row, because the row before leaves the day-first order switched
        // on.
        gDisplayOptions = {};
        EXPECT_EQ(FormatDate(date, style), monthFirst);
        gDisplayOptions = DisplayOption::DayBeforeMonth;
        EXPECT_EQ(FormatDate(date, style), dayFirst);
    }
}

TEST_F(Format, ShortenedDatesEndInNoSeparator)
{
    // Six characters of "Jan 5,1994" would be "Jan 5,", and the comma left hanging at the end is
    // dropped too.
    EXPECT_EQ(FormatDate({1994, 1, 5}, DateStyle::Year, 6), "Jan 5");
    const std::pair<const char*, const char*> cases[] = {
        {"Sun-Jan 5", "Jan 5"},    {"Jan 5,1994", "Jan 5"}, {" 5 Jan 1994", "5 Jan"},
        {"Jan 15,1994", "Jan 15"}, {"None", "None"},        {"", ""},
    };
    for (const auto& [text, compact] : cases)
        EXPECT_EQ(CompactDateText(text), compact);
}

TEST_F(Format, TimesShowOnBothClocks)
{
    // Minutes count from midnight. 1440 is the midnight that ends the day and reads differently
    // from 0, and 1441 is out of range. Aligned and military times both fill seven characters,
    // which explains the blanks after "09:05".
    const struct {
        int minute;
        const char *unpadded, *aligned, *military;
    } cases[] = {
        {0, "12:00am", "12:00am", "00:00  "},    {545, "9:05am", " 9:05am", "09:05  "},
        {720, "12:00pm", "12:00pm", "12:00  "},  {1265, "9:05pm", " 9:05pm", "21:05  "},
        {1440, "12:00M ", "12:00M ", "24:00  "}, {1441, "None", "None", "None"},
    };
    for (const auto& [minute, unpadded, aligned, military] : cases) {
        gDisplayOptions = {};
        EXPECT_EQ(FormatTime(minute, TimePadding::None), unpadded);
        EXPECT_EQ(FormatTime(minute, TimePadding::Aligned), aligned);
        gDisplayOptions = DisplayOption::MilitaryTime;
        EXPECT_EQ(FormatTime(minute, TimePadding::None), military);
    }
}

TEST_F(Format, DaysAndWeeksAreCountedWithinTheYear)
{
    // 2024 starts on a Monday, 2023 on a Sunday and 2030 on a Tuesday.
    const struct {
        // The second number counts the remaining days including the day itself: in the leap year
        // 2024, 7 January gives 366 - 7 + 1 = 360. A new week begins on Monday, so a year that
        // starts on Tuesday reaches week 2 on the 7th. A year that starts on Sunday counts that
        // single day as part of the week after it, so 2 January 2023 is still week 1.
        PackedDateTime date;
        const char *day, *week;
    } cases[] = {
        {{2024, 1, 7}, "Day   7/360", "Week 1"},    {{2024, 1, 8}, "Day   8/359", "Week 2"},
        {{2023, 1, 1}, "Day   1/365", "Week 1"},    {{2023, 1, 2}, "Day   2/364", "Week 1"},
        {{2023, 1, 9}, "Day   9/357", "Week 2"},    {{2030, 1, 7}, "Day   7/359", "Week 2"},
        {{2024, 12, 31}, "Day 366/  1", "Week 53"},
    };
    for (const auto& [date, day, week] : cases) {
        EXPECT_EQ(FormatDayOfYear(date), day) << date;
        EXPECT_EQ(FormatWeekNumber(date), week) << date;
    }
}

TEST_F(Format, DurationsChangeUnitAtTheirStylesLimits)
{
    using enum DurationStyle;
    using enum DurationUnit;
    // Values are cut off, not rounded: 100 days are 14 weeks. Stopwatch minutes come in tenths, so
    // 609 is 60.9 minutes and still "60M", while 610 is 61 minutes or 1.01 hours. At 1000 hours it
    // turns to days, 600,000 / 14,400 = 41.66, and at 1000 days to weeks. TwoUnits keeps two
    // neighbouring units and drops the rest: 1450 minutes are a day, no hours and 10 minutes,
    // hence "1 Day".
    const struct {
        std::int64_t value;
        DurationStyle style;
        DurationUnit unit;
        const char* text;
    } cases[] = {
        {0, Age, Days, "0D"},
        {45, Age, Minutes, "0D"},
        {99, Age, Days, "99D"},
        {100, Age, Days, "14W"},
        {6999, Age, Days, "999W"},
        {7000, Age, Days, "999W+"},
        {0, Stopwatch, Days, "0M"},
        {609, Stopwatch, Minutes, "60M"},
        {610, Stopwatch, Minutes, "1.01H"},
        {905, Stopwatch, Minutes, "1.50H"},
        {1200, Stopwatch, Minutes, "2H"},
        {599'999, Stopwatch, Minutes, "999.99H"},
        {600'000, Stopwatch, Minutes, "41.66D"},
        {14'400'000, Stopwatch, Minutes, "142.85W"},
        {0, Count, Days, "No"},
        {0, Count, Minutes, "0 Min"},
        {1, Count, Weeks, "1 Week"},
        {-3, Count, Months, "3 Mths"},
        {2000, Count, Weeks, "2000 Wks"},
        {0, TwoUnits, Hours, "No"},
        {60, TwoUnits, Minutes, "60 Mins"},
        {65, TwoUnits, Minutes, "1 Hour  5 Mins"},
        {1450, TwoUnits, Minutes, "1 Day"},
        {51, TwoUnits, Hours, "2 Days  3 Hrs"},
        {15, TwoUnits, Days, "2 Wks  1 Day"},
        {2'000'000'000, TwoUnits, Weeks, "999W+"},
    };
    for (const auto& [value, style, unit, text] : cases)
        EXPECT_EQ(FormatDuration(value, style, unit), text) << value;
}

TEST_F(Format, ARunningStopwatchDeductsAndAStoppedOneIsFinal)
{
    const PackedDateTime start = kTestNow.WithMinute(6 * 60 + 30);
    // Set back on purpose, so that the check after the first call shows that formatting a running
    // stopwatch brings gNow up to date.
    gNow = start;
    // The deduction is in tenths of a minute: 600 takes 60 minutes off the time since 6:30 and
    // leaves 90, or 1.50 hours.
    EXPECT_EQ(FormatElapsedTime(start, 600, false), "1.50H");
    EXPECT_EQ(gNow, kTestNow);
    // 900 minutes are more than have passed, and the result stops at zero instead of going
    // negative.
    EXPECT_EQ(FormatElapsedTime(start, 9000, false), "0M");
    // With true the stopwatch has stopped, and the second argument is the final reading itself:
    // 450 tenths are 45 minutes, however long ago the start was.
    EXPECT_EQ(FormatElapsedTime(start, 450, true), "45M");
    EXPECT_EQ(FormatElapsedTime(start, -450, true), "0M");
    // Without a start a running watch shows zero, while a stopped one has nothing to show.
    EXPECT_EQ(FormatElapsedTime({}, 450, false), "0M");
    EXPECT_EQ(FormatElapsedTime({}, 450, true), "None");
}

TEST_F(Format, PrioritiesOrdinalsAndDecimals)
{
    // From 10 on, the tens of a priority become a letter and the units a digit: 20 is B and 95 is
    // I5. FormatDecimal puts the remainder, not a fraction, behind the point, so 7 by 2 is 3
    // remainder 1, "3.1". The remainder is padded to the divisor's width: 1050 by 1000 gives
    // "1.050".
    const std::pair<std::string, const char*> cases[] = {
        {FormatPriority(0), "Hi"},         {FormatPriority(7), "7"},
        {FormatPriority(20), "B"},         {FormatPriority(95), "I5"},
        {FormatPriority(100), "Lo"},       {FormatPriority(255), "No"},
        {FormatOrdinal(1), "1st "},        {FormatOrdinal(12), "12th "},
        {FormatOrdinal(23), "23rd "},      {FormatOrdinal(30), "30th "},
        {FormatDecimal(7, 2), "3.1"},      {FormatDecimal(1050, 1000), "1.050"},
        {FormatDecimal(8, 1000), "0.008"}, {FormatDecimal(25, 10), "2.5"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST_F(Format, RecurrencesReadAsTheirRule)
{
    using enum RecurrenceKind;
    // Weekly masks start with Sunday at bit 0, so 0x2A, bits 1, 3 and 5, is Mon Wed Fri. Weekdays
    // given as numbers start with Sunday at 1. A monthly rule has weekday and ordinal, or 0 and a
    // day, where 99 is the last. A yearly rule packs ordinal * 16 + month: 2 * 16 + 3 with weekday
    // 3 is the second Tuesday in March, while a plain 12 makes the 25 a day of December. In the
    // damaged row, month 15 and weekday 99 are left blank.
    const std::pair<RecurrencePattern, const char*> cases[] = {
        {{Weekly, 0, 0x7F}, "Daily"},
        {{Weekly, 0, 0}, "Wkly"},
        {{Weekly, 0, 0x2A}, "Wkly Mon Wed Fri"},
        {{Weekly, 0, 0x1E}, "Wkly Mo Tu We Th"},
        {{Weekly, 0, 0x3E}, "Wkly Except Su Sa"},
        {{Weekly, 0, 0x3F}, "Wkly Except Sat"},
        {{BiWeekly, 1, 0x14}, "Biwkly Tue Thu"},
        {{BiWeekly, 0, 0x7F}, "Biwkly Mon-Sun"},
        {{Monthly, 0, 15}, "15th Day Of Mth"},
        {{Monthly, 3, 2}, "2nd Tue Of Mth"},
        {{Quarterly, 0, 99}, "Last Day Of Qtr"},
        {{Yearly, 2 * 16 + 3, 3}, "2nd Tue In Mar"},
        {{Yearly, 5 * 16 + 5, 2}, "Last Mon In May"},
        {{Yearly, 12, 25}, "Yearly Dec 25"},
        {{Yearly, 16 + 15, 99}, "1st  In "},  // damaged
        {{}, "Undefined"},
    };
    for (const auto& [pattern, text] : cases)
        EXPECT_EQ(FormatRecurrence(pattern), text);

    gDisplayOptions = DisplayOption::DayBeforeMonth;
    EXPECT_EQ(FormatRecurrence({Yearly, 12, 25}), "Yearly 25 Dec");
}

}  // namespace
}  // namespace qv
