/*
 * Checks the packed four-byte date against std::chrono, which serves as an independent calendar.
 * Dates go through Pack, the function under test numbers or moves them, and the result must equal
 * what chrono gives. Sweeps cover the ordinary range, and tables hold the stops at the limits, the
 * damaged months and the settings. Preferences, display options and the clock are globals that a
 * test must set before it calls.
 */
#include "storage/PackedDate.h"

#include "platform/Clock.h"
#include "storage/Layout.h"
#include "storage/userdef/Preferences.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace qv {
namespace {

namespace chrono = std::chrono;
using enum DateUnit;

constexpr chrono::sys_days kFirstDay = chrono::year(1753) / 1 / 1;
constexpr chrono::sys_days kDayZero = chrono::year(1984) / 1 / 1;
constexpr chrono::sys_days kLastDay = chrono::year(2099) / 12 / 31;

// Also accepts a sys_days, which converts to year_month_day by itself. Month and day need two
// casts because chrono converts them to unsigned only.
PackedDateTime Pack(chrono::year_month_day date)
{
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), kNoTime};
}

class PackedDate : public testing::Test {
protected:
    ~PackedDate() override
    {
        // Preferences and clock outlive a test, so they are put back before the next one.
        gPreferences = {};
        SetClock({});
    }
};

TEST_F(PackedDate, IsStoredAsMinuteDayMonthAndYearFromTheLowestBit)
{
    // Read as a little-endian number this is 0x7CB53258: the low 11 bits hold minute 600, the next
    // 5 day 6, the next 4 month 5 and the top 12 year 1995.
    EXPECT_EQ(Encode(PackedDateTime(1995, 5, 6, 600)), (Bytes{0x58, 0x32, 0xB5, 0x7C}));
    // A side without a time equals any time on the same day; a different day still decides.
    EXPECT_EQ(CompareDates({1995, 5, 5, 600}, {1995, 5, 5, kNoTime}), 0);
    EXPECT_EQ(CompareDates({1995, 5, 5, kNoTime}, {1995, 5, 6}), -1);
    // 2048 sets the top bit of the packed number, so a signed comparison would put it before 2047.
    EXPECT_EQ(CompareDates({2048, 1, 1}, {2047, 12, 31}), 1);
}

TEST_F(PackedDate, EveryDayAgreesWithTheStandardCalendar)
{
    gDisplayOptions.Set(DisplayOption::WeekStartsMonday);
    for (auto day = kFirstDay; day <= kLastDay; day += chrono::days(1)) {
        const PackedDateTime date = Pack(day);
        const chrono::weekday weekday(day);
        ASSERT_EQ(GetDayNumber(date), (day - kDayZero).count()) << date;
        // 1 January 1984 was a Sunday: it gives 1 here, and 7 on the next line because weeks start
        // on Monday.
        ASSERT_EQ(GetWeekday(date), weekday.c_encoding() + 1) << date;
        ASSERT_EQ(GetDayOfWeek(date), weekday.iso_encoding()) << date;
        ASSERT_EQ(AddDays(Pack(kFirstDay), (day - kFirstDay).count()), date);
        ASSERT_EQ(AddDays(Pack(kLastDay), (day - kLastDay).count()), date);
    }
}

TEST_F(PackedDate, MovesByMonthsAsTheStandardCalendarDoes)
{
    std::mt19937 random(1);
    for (int round = 0; round < 20'000; ++round) {
        // Starts lie between 1874 and 1984 and move by at most 83 years and 4 months, so no round
        // reaches a limit and DateAdd has to return false.
        const chrono::year_month_day from(kDayZero - chrono::days(random() % 40'000));
        const int months = static_cast<int>(random() % 2001) - 1000;
        const chrono::year_month_day moved = from + chrono::months(months);

        PackedDateTime date = Pack(from);
        ASSERT_FALSE(DateAdd(date, months, Months));
        // chrono keeps the day number, so 31 January plus one month is an invalid 31 February; the
        // last day of that month is expected instead.
        ASSERT_EQ(date, Pack(moved.ok() ? moved : moved.year() / moved.month() / chrono::last)) << Pack(from);
    }
}

TEST_F(PackedDate, MovesEitherWayAndStopsAtTheLimits)
{
    // A stop keeps the time of day and returns true. 4096 years is a full turn of the twelve-bit
    // year, so a sum packed before the limit check would seem not to have moved. The huge counts
    // would overflow if multiplied or added unchecked; they end at -INT64_MAX because the loop
    // negates each count, which INT64_MIN does not allow.
    const struct {
        PackedDateTime from;
        std::int64_t count;
        DateUnit unit;
        PackedDateTime expected;
        bool stopped = false;
    } cases[] = {
        {{2000, 2, 29}, 1, Years, {2001, 2, 28}},
        {{2000, 2, 29}, -4, Years, {1996, 2, 29}},
        {{1895, 1, 18}, 2399, Days, {1901, 8, 14}},
        {{1995, 12, 25, 600}, 2, Weeks, {1996, 1, 8, 600}},
        {{2000, 1, 1}, -5218, Weeks, {1899, 12, 30}},
        {{2099, 12, 20, 5}, 12, Days, {2099, 12, 31, 5}, true},
        {{1753, 1, 10, kNoTime}, -10, Days, {1753, 1, 1, kNoTime}, true},
        {{1753, 6, 10}, -6, Months, {1753, 1, 1}, true},
        {{1995, 6, 1}, 4096, Years, {2099, 12, 31}, true},
        {{1995, 6, 1}, INT64_MAX, Weeks, {2099, 12, 31}, true},
        {{1995, 6, 1}, -INT64_MAX, Years, {1753, 1, 1}, true},
        {{1995, 2, 31}, 1, Days, {1995, 3, 4}},
        {{1995, 2, 31}, -1, Days, {1995, 2, 28}},
        {{1995, 2, 31}, 0, Days, {1995, 2, 28}},
    };
    for (const auto& [from, count, unit, expected, stopped] : cases) {
        PackedDateTime added = from;
        PackedDateTime subtracted = from;
        EXPECT_EQ(DateAdd(added, count, unit), stopped) << from << " + " << count;
        EXPECT_EQ(DateSubtract(subtracted, -count, unit), stopped) << from << " + " << count;
        EXPECT_EQ(added, expected) << from << " + " << count;
        EXPECT_EQ(subtracted, expected) << from << " + " << count;
    }
}

TEST_F(PackedDate, TakesADamagedMonthForTheNearestOne)
{
    // Four bits can hold months 0 to 15, so these values can turn up in a stored date: 0 counts as
    // January, 13 and above as December.
    for (const auto& [damaged, nearest] : {std::pair(0, 1), {13, 12}, {15, 12}}) {
        EXPECT_EQ(MonthLength(1995, damaged), 31);
        EXPECT_EQ(GetDayNumber({1995, damaged, 9}), GetDayNumber({1995, nearest, 9}));
        EXPECT_EQ(AddDays({1995, damaged, 9}, 1), PackedDateTime(1995, nearest, 10));
    }
    EXPECT_FALSE(AddDays({}, 1).IsDated());
}

TEST_F(PackedDate, WeekParityIsMirroredAroundDayZero)
{
    // The parity is that of the distance from day zero divided by 7 and rounded down, so days -6
    // to 6 form one even stretch of thirteen days.
    const std::pair<int, bool> cases[] = {{-14, false}, {-13, true}, {-7, true}, {-6, false},
                                          {6, false},   {7, true},   {13, true}, {14, false}};
    gDisplayOptions.Set(DisplayOption::WeekStartsMonday);
    for (const auto& [dayNumber, odd] : cases)
        EXPECT_EQ(IsOddWeek(Pack(kDayZero + chrono::days(dayNumber))), odd) << dayNumber;
}

TEST_F(PackedDate, TheWorkingWeekMayWrapPastSaturday)
{
    const struct {
        std::uint8_t first, last;
        std::string_view fromSunday;
    } cases[] = {{1, 5, "-WWWWW-"}, {6, 0, "W-----W"}, {3, 3, "---W---"}};
    for (const auto& [first, last, fromSunday] : cases) {
        gPreferences.workWeekFirst = first;
        gPreferences.workWeekLast = last;
        std::string week;
        // Day 1 of January 1984 is a Sunday, so the string runs from Sunday, which the preferences
        // number 0, to Saturday, 6.
        for (int day = 1; day <= kDaysPerWeek; ++day)
            week += IsDayOff({1984, 1, day}) ? '-' : 'W';
        EXPECT_EQ(week, fromSunday);
    }
}

TEST_F(PackedDate, ReadsTheClockAndTellsNearDatesFromFarOnes)
{
    SetClock(LocalTime{1995, 4, 1, 13, 45, 59});
    // 13:45 is minute 13 * 60 + 45 = 825; the seconds are dropped.
    EXPECT_EQ(GetPackedNow(), PackedDateTime(1995, 4, 1, 825));
    EXPECT_EQ(CompareWithToday90({1994, 12, 31}), 1);
    // 1 January and 30 June both lie exactly 90 days from 1 April and still count as near; one day
    // further gives the sign of today against the date.
    EXPECT_EQ(CompareWithToday90({1995, 1, 1}), 0);
    EXPECT_EQ(CompareWithToday90({1995, 6, 30}), 0);
    EXPECT_EQ(CompareWithToday90({1995, 7, 1}), -1);
}

}  // namespace
}  // namespace qv
