/*
 * Checks the arithmetic behind the monthly view without a window: where the grid starts, how dates
 * move, which cell a day has, and the keys, captions and scroll positions of a month. A grid needs
 * its rules, then its column count, then a date; after that SetMonth and MoveByKey change its
 * date, month and start together, while Move only works on a date passed to it. Five columns show
 * working days alone, so many cases turn on what happens to a weekend. The type mask and the
 * stored column count are checked at the end.
 */
#include "views/monthly/MonthGrid.h"

#include "storage/settings/Profile.h"
#include "support/Sandbox.h"
#include "views/monthly/MonthlySettings.h"
#include "views/navigation/Navigation.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// The first value says whether weeks begin on Monday; the second is the first working day, counted
// from 0 for Sunday. ColumnWeekday counts from 1 for Sunday, so the two differ by one.
constexpr WeekRules kSundayWeek{false, 1};
constexpr WeekRules kMondayWeek{true, 1};
// Work from Sunday to Thursday, weeks shown from Monday.
constexpr WeekRules kSundayWorkMondayWeek{true, 0};

// The columns are set before the date, because they decide both the start of the grid and whether
// a weekend date has to move.
TMonthGrid Grid(PackedDateTime date, WeekRules rules, int columns)
{
    TMonthGrid grid(date, rules);
    grid.SetColumns(columns);
    grid.GoToDate(date);
    return grid;
}

TEST(MonthGrid, StartsAtTheWeekOfTheFirstDayAndNamesItsColumnsFromThere)
{
    const struct {
        PackedDateTime month;
        WeekRules rules;
        int columns;
        PackedDateTime gridStart;
        int firstWeekday;  // 1 Sunday
    } cases[] = {
        {{1994, 6, 1}, kSundayWeek, 7, {1994, 5, 29}, 1},
        {{1994, 6, 1}, kMondayWeek, 7, {1994, 5, 30}, 2},
        {{1994, 5, 1}, kSundayWeek, 7, {1994, 5, 1}, 1},   // the month starts the week
        {{1994, 6, 1}, kSundayWeek, 5, {1994, 5, 30}, 2},  // the Sunday of the week is left out
        {{1994, 5, 1}, kSundayWeek, 5, {1994, 5, 2}, 2},
        {{2031, 3, 1}, kMondayWeek, 5, {2031, 2, 24}, 2},
        // The week would start on a Monday, but the names begin with Sunday: so does the grid.
        {{1994, 6, 1}, kSundayWorkMondayWeek, 5, {1994, 5, 29}, 1},
    };
    // The grid is sent to the middle of the month, so its start must come from the month's first
    // day and not from the date given. 1 March 2031 is a Saturday: in five columns from Monday the
    // first row is 24 to 28 February and holds no day of March at all.
    for (const auto& [month, rules, columns, gridStart, firstWeekday] : cases) {
        const TMonthGrid grid = Grid(AddDays(month, 14), rules, columns);
        EXPECT_EQ(grid.GridStart(), gridStart) << month << " in " << columns << " columns";
        EXPECT_EQ(grid.ColumnWeekday(0), firstWeekday) << month << " in " << columns << " columns";
        EXPECT_EQ(grid.MonthStart(), month);
    }
}

// Every day of several years, for every working week and both week starts: the view date is on the grid
// and on a working day, every cell stands under its own weekday's name, and the grid shows six rows.
TEST(MonthGrid, EveryDayLandsOnTheGridUnderTheRightNames)
{
    for (const bool mondayFirst : {false, true})
        for (int firstWorkingDay = 0; firstWorkingDay < kDaysPerWeek; ++firstWorkingDay)
            for (const int columns : {5, 7}) {
                const WeekRules rules{mondayFirst, firstWorkingDay};
                // One grid is carried through all the days, so each date is also reached from the
                // state the day before left behind.
                TMonthGrid grid({1993, 1, 1}, rules);
                ASSERT_TRUE(grid.SetColumns(columns));
                for (PackedDateTime day{1993, 1, 1}; day < PackedDateTime{1996, 1, 1};
                     day = AddDays(day, 1)) {
                    grid.GoToDate(day);
                    // The message is put together only when a check fails, which matters in a loop
                    // this long.
                    const auto where = [&] {
                        return testing::Message()
                               << day << " mondayFirst " << mondayFirst << " first working day "
                               << firstWorkingDay << " columns " << columns;
                    };
                    // Looks up the view date and not the loop's day: in five columns a weekend day
                    // has no cell and was moved to a working day.
                    const int cell = grid.CellOf(grid.ViewDate());
                    ASSERT_GE(cell, 0) << where();
                    ASSERT_EQ(grid.CellDate(cell), grid.ViewDate()) << where();
                    if (columns == 5) {
                        ASSERT_EQ(rules.WeekendDay(grid.ViewDate()), 0) << where();
                    }
                    // The first of the month may itself be a weekend, so it is settled on a
                    // working day before it is looked up.
                    PackedDateTime firstShown = grid.MonthStart();
                    grid.Move(firstShown, MonthMove::Settle);
                    ASSERT_GE(grid.CellOf(firstShown), 0) << where();
                    // Five columns begin at the first working day whatever the week start is;
                    // seven columns follow the week start and ignore the working days.
                    const int expectedFirst = columns == 5 ? firstWorkingDay + 1 : (mondayFirst ? 2 : 1);
                    ASSERT_EQ(grid.ColumnWeekday(0), expectedFirst) << where();
                    // Steps of three still reach every column, since 3 shares no factor with 5 or
                    // 7: in five columns the cells 0, 3, 6, 9 and 12 fall in columns 0, 3, 1, 4
                    // and 2.
                    for (int n = 0; n < grid.CellCount(); n += 3)
                        ASSERT_EQ(GetWeekday(grid.CellDate(n)), grid.ColumnWeekday(n % columns)) << where();
                }
            }
}

TEST(MonthGrid, MovesDatesAndTakesWeekendsToTheNearestWorkingDay)
{
    const PackedDateTime today{1994, 6, 15};
    // The direction of the move decides where a weekend goes. A week back from Saturday 11 June
    // gives Saturday the 4th and then Friday the 3rd, while settling on that same 4th gives Monday
    // the 6th. A month's page is held inside its month: 30 June goes on to Saturday 30 July, and
    // the Monday after would be in August, so it falls back to the 29th.
    const struct {
        int columns;
        PackedDateTime from;
        MonthMove kind;
        PackedDateTime expected;
    } cases[] = {
        {5, {1994, 6, 4}, MonthMove::Settle, {1994, 6, 6}},    // Saturday: the Monday after
        {5, {1994, 6, 6}, MonthMove::DaysBack, {1994, 6, 3}},  // from Monday back to Friday
        {5, {1994, 6, 3}, MonthMove::DaysOn, {1994, 6, 6}},
        {5, {1994, 6, 11}, MonthMove::WeeksBack, {1994, 6, 3}},
        {5, {1994, 7, 5}, MonthMove::MonthEnd, {1994, 7, 29}},  // the 31st is a Sunday
        // A month's page stays in the month it reached, at its last working day.
        {5, {1994, 6, 30}, MonthMove::MonthsOn, {1994, 7, 29}},
        {5, {1993, 8, 31}, MonthMove::MonthsBack, {1993, 7, 30}},
        {5, {1994, 7, 1}, MonthMove::MonthsBack, {1994, 6, 1}},
        {5, {1994, 1, 31}, MonthMove::MonthsOn, {1994, 2, 28}},
        {7, {1994, 6, 30}, MonthMove::MonthsOn, {1994, 7, 30}},
        {7, {1900, 2, 3}, MonthMove::MonthEnd, {1900, 2, 28}},
        {7, {2000, 2, 3}, MonthMove::MonthEnd, {2000, 2, 29}},
        {7, {1994, 1, 3}, MonthMove::Today, today},
        {7, {1994, 1, 3}, MonthMove::LastDate, MaxDate},
    };
    for (const auto& [columns, from, kind, expected] : cases) {
        const TMonthGrid grid = Grid(from, kSundayWeek, columns);
        PackedDateTime date = from;
        // Moves the local date and leaves the const grid as it is. The current day is passed in,
        // so the result does not depend on the clock.
        grid.Move(date, kind, 1, today);
        EXPECT_EQ(date, expected) << from << " kind " << int(kind) << " in " << columns << " columns";
    }
}

TEST(MonthGrid, PagingAlwaysShowsTheNextOrThePreviousMonth)
{
    for (const int columns : {5, 7})
        for (PackedDateTime day{1993, 1, 1}; day < PackedDateTime{1995, 1, 1}; day = AddDays(day, 1)) {
            TMonthGrid on = Grid(day, kSundayWeek, columns);
            // A copy taken before either grid moves, so both directions start from the same state.
            TMonthGrid back = on;
            const PackedDateTime month = on.MonthStart();
            on.SetMonth(MonthMove::MonthsOn);
            back.SetMonth(MonthMove::MonthsBack);
            // The expected months are counted from the first of the month, where adding or taking
            // a month can never meet a missing day such as the 31st.
            PackedDateTime next = month, previous = month;
            DateAdd(next, 1, DateUnit::Months);
            DateSubtract(previous, 1, DateUnit::Months);
            ASSERT_EQ(on.MonthStart(), next) << day << " in " << columns << " columns";
            ASSERT_EQ(back.MonthStart(), previous) << day << " in " << columns << " columns";
            ASSERT_GE(on.CellOf(on.ViewDate()), 0) << day;
            ASSERT_GE(back.CellOf(back.ViewDate()), 0) << day;
        }
}

TEST(MonthGrid, AWeekScrollMovesTheGridAndTheDateByAWeekAndFollowsTheMonth)
{
    TMonthGrid grid = Grid({1994, 6, 28}, kSundayWeek, 7);
    ASSERT_EQ(grid.GridStart(), (PackedDateTime{1994, 5, 29}));
    // 5 July is still on June's grid, which ends on 9 July, but a week scroll moves the grid all
    // the same. A grid built for July would start on 26 June; here only the month's name follows
    // the date.
    grid.SetMonth(MonthMove::WeeksOn);
    EXPECT_EQ(grid.ViewDate(), (PackedDateTime{1994, 7, 5}));
    EXPECT_EQ(grid.GridStart(), (PackedDateTime{1994, 6, 5}));  // not rebuilt around July
    EXPECT_EQ(grid.MonthStart(), (PackedDateTime{1994, 7, 1}));
    grid.SetMonth(MonthMove::WeeksBack);
    EXPECT_EQ(grid.GridStart(), (PackedDateTime{1994, 5, 29}));
    EXPECT_EQ(grid.MonthStart(), (PackedDateTime{1994, 6, 1}));
}

TEST(MonthGrid, KeysMoveTheDateAndTheGridFollowsByAWeekOrIsBuiltAgain)
{
    const PackedDateTime today{2031, 3, 15};
    constexpr PackedDateTime kJune{1994, 6, 15};  // in seven columns from 29 May to 9 July
    // The grid is built for one date and the key is pressed from another. A key shifts the grid
    // only if the new date leaves it: from 8 June a week back gives the 1st, still shown, so
    // nothing moves, while a day on from 9 July, the last cell, shifts it by one week. Today lies
    // years away and needs a new grid.
    const struct {
        int columns;
        PackedDateTime shown;
        PackedDateTime from;
        MonthMove key;
        PackedDateTime date;
        GridShift shift;
        PackedDateTime gridStart;
    } cases[] = {
        {7, kJune, kJune, MonthMove::MonthEnd, {1994, 6, 30}, GridShift::None, {1994, 5, 29}},  // not today
        {7, kJune, kJune, MonthMove::Today, today, GridShift::Rebuild, {2031, 2, 23}},
        {7, kJune, {1994, 7, 9}, MonthMove::DaysOn, {1994, 7, 10}, GridShift::WeekOn, {1994, 6, 5}},
        {7, kJune, {1994, 5, 29}, MonthMove::DaysBack, {1994, 5, 28}, GridShift::WeekBack, {1994, 5, 22}},
        {7, kJune, {1994, 7, 5}, MonthMove::WeeksOn, {1994, 7, 12}, GridShift::WeekOn, {1994, 6, 5}},
        {7, kJune, {1994, 6, 8}, MonthMove::WeeksBack, {1994, 6, 1}, GridShift::None, {1994, 5, 29}},
        // In five columns June runs from Monday 30 May: the day before it is the Friday of the week before.
        {5, kJune, {1994, 5, 30}, MonthMove::DaysBack, {1994, 5, 27}, GridShift::WeekBack, {1994, 5, 23}},
        {5, {1994, 7, 5}, {1994, 7, 5}, MonthMove::MonthEnd, {1994, 7, 29}, GridShift::None, {1994, 6, 27}},
    };
    for (const auto& [columns, shown, from, key, date, shift, gridStart] : cases) {
        TMonthGrid grid = Grid(shown, kSundayWeek, columns);
        // Sets the date without building the grid around it. With GoToDate a start in July could
        // bring up July's grid, and the shifts expected here are counted from June's.
        grid.SetViewDate(from);
        EXPECT_EQ(grid.MoveByKey(key, today), shift) << from << " key " << int(key);
        EXPECT_EQ(grid.ViewDate(), date) << from << " key " << int(key);
        EXPECT_EQ(grid.GridStart(), gridStart) << from << " key " << int(key);
        // The month follows the date even if the grid was shifted or left alone: after 10 July it
        // is July, though the grid starts on 5 June.
        EXPECT_EQ(grid.MonthStart(), (PackedDateTime{date.Year(), date.Month(), 1})) << from;
    }
}

TEST(MonthGrid, FindsCellsOnlyForTheDaysItShows)
{
    // Cells are numbered along the rows, five to a week: Monday 6 June opens the second row as
    // cell 5, and 8 July, five weeks and four days after the start, is 29, the last. Weekends
    // inside the range give -1 just like days outside it.
    const TMonthGrid five = Grid({1994, 6, 15}, kSundayWeek, 5);  // from Monday 30 May
    const struct {
        PackedDateTime day;
        int cell;
    } cases[] = {
        {{1994, 5, 30}, 0},  {{1994, 6, 3}, 4},  {{1994, 6, 4}, -1},  {{1994, 6, 6}, 5},
        {{1994, 5, 29}, -1}, {{1994, 7, 8}, 29}, {{1994, 7, 11}, -1},
    };
    for (const auto& [day, cell] : cases) {
        EXPECT_EQ(five.CellOf(day), cell) << day;
        if (cell >= 0) {
            EXPECT_EQ(five.CellDate(cell), day) << cell;
        }
    }
}

TEST(MonthGrid, SelectAllStopsBeforeTheFirstOfTheNextMonth)
{
    const TMonthGrid grid = Grid({1994, 6, 15}, kSundayWeek, 7);
    // The last argument picks the end of the day: false gives its lowest key and true its highest.
    // The month's range has to stay below the lowest key of 1 July, or selecting all would take in
    // that day's first entry.
    const IndexKey firstOfJuly = *DayKey(IndexKind::MainDate, {1994, 7, 1}, false);
    EXPECT_LT(grid.MonthLastKey(), firstOfJuly);
    // An untimed entry on the 30th is the month's last key.
    EXPECT_EQ(grid.MonthLastKey(), *DayKey(IndexKind::MainDate, {1994, 6, 30}, true));
    EXPECT_EQ(grid.MonthFirstKey(), *DayKey(IndexKind::MainDate, {1994, 6, 1}, false));
}

TEST(MonthGrid, CaptionTipAndScrollPositionsNameTheMonth)
{
    EXPECT_EQ(MonthlyCaption({1994, 6, 1}), "Monthly Planner - Jun 1994");
    EXPECT_EQ(MonthTipText({2036, 12, 1}), "December 2036");
    // Positions count months from 1 for January of the base year, so 72 is 5 * 12 + 12, December
    // five years later.
    const struct {
        int position;
        PackedDateTime month;
    } cases[] = {{1, {2031, 1, 1}}, {3, {2031, 3, 1}}, {13, {2032, 1, 1}}, {72, {2036, 12, 1}}};
    for (const auto& [position, month] : cases) {
        EXPECT_EQ(PositionMonth(position, 2031), month) << position;
        // The way back is asked from the 21st, which shows that the day of the month does not
        // matter.
        EXPECT_EQ(MonthPosition(AddDays(month, 20), 2031), position) << month;
    }
}

TEST(EntryTypesBar, AllFourBoxesShowEveryTypeAndClearingOneTakesOnlyItsBit)
{
    // The four boxes have the bits 0x01, 0x02, 0x08 and 0x10. Setting 0x10 on 0x0B would give
    // 0x1B, which holds all four, so the result is widened to every type. Clearing works on the
    // single bit, so 0xFF without 0x02 is 0xFD and the types without a box remain.
    const struct {
        std::uint8_t mask;
        std::uint8_t bit;
        bool checked;
        std::uint8_t expected;
    } cases[] = {
        {0x01, 0x02, true, 0x03},
        {0x0B, 0x10, true, kAllTypes},   // the fourth box: every type, also those without a box
        {kAllTypes, 0x02, false, 0xFD},  // the kinds without a box stay shown
        {0x03, 0x01, false, 0x02},
        {0x00, 0x08, true, 0x08},
    };
    for (const auto& [mask, bit, checked, expected] : cases)
        EXPECT_EQ(ToggleTypeBox(mask, bit, checked), expected) << int(mask) << " " << int(bit);
}

TEST(MonthGrid, DayNamesAreCutWhenWednesdayDoesNotFitWithRoomToSpare)
{
    // At 80, exactly 20 more than the name's 60, the names are still cut; one more is enough for
    // the full ones.
    EXPECT_FALSE(ShortDayNames(60, 81));
    EXPECT_TRUE(ShortDayNames(60, 80));
}

class MonthlySettingsFile : public TSandbox {
protected:
    // Built after the sandbox base, whose Path supplies the file's place.
    TProfile profile_{Path("ANN.INI")};
};

TEST_F(MonthlySettingsFile, KeepsFiveOrSevenColumnsAndIgnoresOtherNumbers)
{
    const struct {
        int stored;
        int expected;
    } cases[] = {{5, 5}, {7, 7}, {6, 7}, {0, 7}};
    // The writer stores any number and the reader sorts them out: 6 is written successfully, and
    // reading it still returns true but leaves the 7 that was there.
    for (const auto& [stored, expected] : cases) {
        profile_.SetSection("View9");
        ASSERT_TRUE(WriteMonthlyColumns(profile_, stored));
        int columns = 7;
        ASSERT_TRUE(ReadMonthlyColumns(profile_, "View9", columns));
        EXPECT_EQ(columns, expected) << stored;
    }
    // Starts from 5 so that a default of 7 slipped in for the missing section would show.
    int columns = 5;
    EXPECT_FALSE(ReadMonthlyColumns(profile_, "View8", columns));
    EXPECT_EQ(columns, 5);
}

}  // namespace
}  // namespace qv
