/*
 * Checks the weekly planner's rules without opening a view: date arithmetic, index key ranges,
 * rectangles, the Tab order and the settings read from a profile. Days count from Monday as 0 to
 * Sunday as 6, and the same number doubles as the zoom mode, with 7 for the whole week. The main
 * layout functions take a plain WeeklyFrame, so the expected rectangles can be worked out by hand.
 * Only the settings tests need files, which they write through TProfile into the sandbox.
 */
#include "storage/keyindex/KeyEncoders.h"
#include "storage/settings/Profile.h"
#include "support/Sandbox.h"
#include "views/navigation/Navigation.h"
#include "views/planner/PlannerSettings.h"
#include "views/weekly/WeekDays.h"
#include "views/weekly/WeeklyLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

TEST(WeekDays, AWeekRunsMondayToSundayWhateverDayTheUserStartsItOn)
{
    // 3 Aug 1994 was a Wednesday; 7 Aug a Sunday, 1 Jan 2000 a Saturday.
    const struct {
        PackedDateTime date;
        int index;
        PackedDateTime monday;
    } cases[] = {
        {{1994, 8, 1, 600}, 0, {1994, 8, 1}},     {{1994, 8, 3}, 2, {1994, 8, 1}},
        {{1994, 8, 7, kNoTime}, 6, {1994, 8, 1}}, {{1994, 8, 8}, 0, {1994, 8, 8}},
        {{2000, 1, 1}, 5, {1999, 12, 27}},        {{2024, 3, 3}, 6, {2024, 2, 26}},  // across a leap day
    };
    // The time of day, be it 600 or kNoTime, has no bearing on the index or the Monday. 1 Jan 2000
    // has index 5, and five days back crosses the year to 27 Dec 1999.
    for (const auto& [date, index, monday] : cases) {
        EXPECT_EQ(WeekDayIndex(date), index) << date;
        EXPECT_EQ(WeekStartOf(date), monday) << date;
    }
}

TEST(WeekDays, ADaysKeysHoldItsTimedAndUntimedEntriesAndNoOthers)
{
    const PackedDateTime day{1994, 8, 3};
    // The two keys are inclusive bounds: false asks for the start of the day and true for its end.
    // The nearest neighbours, 23:59 of the day before and minute 0 of the day after, must fall
    // outside.
    const IndexKey start = *DayKey(IndexKind::MainDate, day, false);
    const IndexKey end = *DayKey(IndexKind::MainDate, day, true);
    const auto within = [&](const IndexKey& key) { return start <= key && key <= end; };

    EXPECT_TRUE(within(MakeDateKey(day.WithMinute(0), EntryType::Schedule)));
    EXPECT_TRUE(within(MakeDateKey(day.WithMinute(23 * 60 + 59), EntryType::Schedule)));
    EXPECT_TRUE(within(MakeDateKey(day.WithMinute(kNoTime), EntryType::Schedule)));  // kept at minute 0
    EXPECT_TRUE(within(MakeDateKey(day.WithMinute(kFinishedMinute), EntryType::Task)));
    EXPECT_FALSE(within(MakeDateKey(PackedDateTime{1994, 8, 2, 23 * 60 + 59}, EntryType::Schedule)));
    EXPECT_FALSE(within(MakeDateKey(PackedDateTime{1994, 8, 4, 0}, EntryType::Task)));

    // Only the day counts here: the key is at minute 600, the day asked for at minute 5.
    EXPECT_TRUE(KeyOnDay(MakeDateKey(day.WithMinute(600), EntryType::Schedule), day.WithMinute(5)));
    EXPECT_FALSE(KeyOnDay(MakeDateKey(PackedDateTime{1994, 8, 4, 0}, EntryType::Note), day));
}

TEST(DateEcho, IgnoresOnlyTheDateThatTheViewSetItself)
{
    TDateEcho echo;
    EXPECT_FALSE(echo.Swallow({1994, 8, 3}));  // nothing expected: every date is the user's

    // The expected date carries a minute and the one that comes back has none; they match because
    // only the day is compared.
    echo.Expect({1994, 8, 3, 600});
    EXPECT_TRUE(echo.Swallow({1994, 8, 3}));
    EXPECT_FALSE(echo.Swallow({1994, 8, 3}));  // once only

    // The user picks another day before the view's own date came back: it is applied, not dropped.
    echo.Expect({1994, 8, 3});
    EXPECT_FALSE(echo.Swallow({1994, 8, 10}));
    // A date that does not match also ends the waiting. Otherwise a later choice of 3 August by
    // the user would be swallowed as the view's own.
    EXPECT_FALSE(echo.IsExpecting());
}

/// A client of 900 x 300 beside a week pane 200 wide: the area runs from 200 to 900, halves at 550; its
/// thirds at 100 and 200, its last sixth at 250. The header font is 16 high.
const WeeklyFrame kFrame{.client = {0, 0, 900, 300}, .weekPaneWidth = 200, .headerHeight = 16};

TEST(WeeklyLayout, PlacesTheSevenDaysLikeAPaperWeekPlanner)
{
    const struct {
        int day, mode;
        QRect list, caption;  // left, top, width, height
    } cases[] = {
        {0, 7, {206, 24, 334, 74}, {206, 6, 332, 18}},    {1, 7, {206, 118, 334, 80}, {206, 100, 332, 18}},
        {2, 7, {206, 218, 334, 76}, {206, 200, 332, 18}}, {3, 7, {560, 24, 334, 74}, {562, 6, 332, 18}},
        {4, 7, {560, 118, 334, 80}, {562, 100, 332, 18}}, {5, 7, {560, 218, 334, 30}, {562, 200, 332, 18}},
        {6, 7, {560, 268, 334, 26}, {562, 250, 332, 18}}, {1, 1, {206, 24, 676, 270}, {206, 6, 672, 18}},
        {5, 5, {222, 24, 672, 270}, {222, 6, 672, 18}},   {4, 5, {}, {}},
    };
    // The left half spans 200 to 550 and its lists 206 to 540. A caption is 18 high and its list
    // starts right below it: 100 + 18 = 118. Saturday and Sunday share the last third, split at
    // 250. A zoomed day takes nearly the whole area, and a day that is not shown gets empty
    // rectangles, as day 4 does in mode 5.
    for (const auto& [day, mode, list, caption] : cases) {
        EXPECT_EQ(WeekDayListRect(day, mode, kFrame), list) << day << " in mode " << mode;
        EXPECT_EQ(WeekCaptionRect(day, mode, kFrame), caption) << day << " in mode " << mode;
    }
    // Zooming pushes the divider aside: to the right, 880, for a day of the left half, and to the
    // area's left edge, 200, for a day of the right half.
    EXPECT_EQ(WeekDividerX(7, kFrame), 540);
    EXPECT_EQ(WeekDividerX(2, kFrame), 880);
    EXPECT_EQ(WeekDividerX(6, kFrame), 200);

    // Hiding the week pane gives each half of the week half its width.
    const WeeklyFrame hidden{.client = kFrame.client, .weekPaneWidth = 0, .headerHeight = 16};
    // The area grows from 700 to 900, so each half goes from 350 to 450.
    for (int day = 0; day < weekly::kDayCount; ++day)
        EXPECT_EQ(WeekDayListRect(day, 7, hidden).width(), WeekDayListRect(day, 7, kFrame).width() + 100)
            << day;
}

TEST(WeeklyLayout, PlacesTheZoomButtonsAndHidesTheLeftOnesWhenTooNarrow)
{
    // Entries 0 to 6 belong to the days and entry 7 to the way back to the whole week; those
    // without use in the current mode are empty. Left captions have the button at their right end,
    // 206 + 332 - 18 = 520, right captions at their left end.
    const auto week = WeekZoomButtons(7, kFrame);
    EXPECT_EQ(week[0], QRect(520, 6, 18, 18));
    EXPECT_EQ(week[2], QRect(520, 200, 18, 18));
    EXPECT_EQ(week[3], QRect(562, 6, 18, 18));
    EXPECT_EQ(week[6], QRect(562, 250, 18, 18));
    EXPECT_TRUE(week[7].isEmpty());

    const auto monday = WeekZoomButtons(0, kFrame);
    EXPECT_EQ(monday[7], QRect(860, 6, 18, 18));
    EXPECT_TRUE(monday[0].isEmpty());
    EXPECT_EQ(WeekZoomButtons(4, kFrame)[7], QRect(222, 6, 18, 18));

    // 40 wide beside the pane: the left half's buttons would start left of the area.
    const auto narrow =
        WeekZoomButtons(7, {.client = {0, 0, 240, 300}, .weekPaneWidth = 200, .headerHeight = 16});
    // The middle now lies at 220. A left button sits 30 before it, at 190, which is less than 200;
    // the right half's buttons start at 232 and stay.
    for (int day = 0; day < weekly::kDayCount; ++day)
        EXPECT_EQ(narrow[day].isEmpty(), day <= 2) << day;
}

TEST(WeeklyLayout, PutsTheLineButtonsInARowBelowTheCalendarsOwn)
{
    // A pane 144 wide: squares of 20, at 2 * 20 + 12 and 3 * 20 + 12.
    const auto buttons = WeekPaneLineButtons(144, 30, 120);
    EXPECT_EQ(buttons[0], QRect(52, 195, 20, 20));
    EXPECT_EQ(buttons[1], QRect(72, 195, 20, 20));
    EXPECT_TRUE(WeekPaneLineButtons(24, 30, 120)[0].isEmpty());
}

TEST(WeeklyLayout, TabWalksTheDaysAndTheWeekPane)
{
    using weekly::kWeekPane;
    const struct {
        int current;
        bool backward;
        int mode;
        bool shown;
        int expected;
    } cases[] = {
        {0, false, 7, true, 1},         {6, false, 7, true, kWeekPane}, {6, false, 7, false, 0},
        {0, true, 7, true, kWeekPane},  {0, true, 7, false, 6},         {kWeekPane, false, 7, true, 0},
        {kWeekPane, true, 7, true, 6},  {5, false, 5, true, kWeekPane}, {kWeekPane, false, 5, true, 5},
        {5, true, 5, false, kWeekPane},  // zoomed, the hidden week pane still takes the keys
    };
    // For the whole week the order is a ring of the seven days and then the week pane, which is
    // passed over when hidden. Zoomed, the ring has just two places, the day shown and the week
    // pane, so both directions lead to the other one.
    for (const auto& [current, backward, mode, shown, expected] : cases)
        EXPECT_EQ(WeekTabTarget(current, backward, mode, shown), expected)
            << current << (backward ? " back" : " on") << " mode " << mode << (shown ? " shown" : " hidden");
}

class WeeklySettingsFile : public TSandbox {
protected:
    static constexpr PlannerSettings kDefaults{.zoomMode = weekly::kWholeWeek};

    PlannerSettings Load(const std::vector<std::pair<std::string, std::string>>& keys, int viewDay = 2)
    {
        // The counter gives each call a file of its own, so keys written by an earlier Load cannot
        // linger and change the result.
        TProfile profile(Path("ANN" + std::to_string(++files_) + ".INI"));
        profile.SetSection("Weekly Planner");
        for (const auto& [key, value] : keys)
            EXPECT_TRUE(profile.WriteString(key, value));
        // Reading starts from the defaults, because a value out of range leaves its field as it
        // was.
        PlannerSettings settings = kDefaults;
        EXPECT_TRUE(ReadPlannerSettings(profile, "Weekly Planner", {weekly::kWholeWeek, viewDay}, settings));
        return settings;
    }

    int files_ = 0;
};

TEST_F(WeeklySettingsFile, AStoredDayZoomsToTheViewsDayAndOutOfRangeValuesAreIgnored)
{
    // A stored day says only that the view was zoomed: 3 and 0 both give way to the day passed in.
    // The value 9 leaves the default 7. For the lines, 10 is accepted while 12 and 0 leave the
    // default 1.
    EXPECT_EQ(Load({{"ZoomMode", "3"}}, 2).zoomMode, 2);  // stored Thursday, opened on a Wednesday
    EXPECT_EQ(Load({{"ZoomMode", "0"}}, 6).zoomMode, 6);
    EXPECT_EQ(Load({{"ZoomMode", "9"}}).zoomMode, 7);
    EXPECT_EQ(Load({{"LinesPerEntry", "12"}}).linesPerEntry, 1);
    EXPECT_EQ(Load({{"LinesPerEntry", "0"}}).linesPerEntry, 1);
    EXPECT_EQ(Load({{"LinesPerEntry", "10"}, {"ShowCalendar", "FALSE"}}),
              (PlannerSettings{.zoomMode = 7, .showCalendar = false, .linesPerEntry = 10}));
}

TEST_F(WeeklySettingsFile, ReadsBackWhatItWroteAndRefusesAMissingSection)
{
    TProfile profile(Path("ANN.INI"));
    profile.SetSection("View2");
    const PlannerSettings written{.zoomMode = 7, .showCalendar = false, .linesPerEntry = 4};
    ASSERT_TRUE(WritePlannerSettings(profile, written));
    PlannerSettings read = kDefaults;
    EXPECT_TRUE(ReadPlannerSettings(profile, "View2", {weekly::kWholeWeek, 0}, read));
    EXPECT_EQ(read, written);
    // A failed read must leave the caller's settings untouched, hence the same comparison again.
    EXPECT_FALSE(ReadPlannerSettings(profile, "View3", {weekly::kWholeWeek, 0}, read));
    EXPECT_EQ(read, written);
}

}  // namespace
}  // namespace qv
