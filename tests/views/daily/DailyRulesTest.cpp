/*
 * Checks the daily planner's rules as plain calculations on minutes, slot numbers and rectangles,
 * without opening a view or a database. Busy slots, slice steps, pane layout and Tab targets are
 * compared with tables of cases and worked figures. For the slot walk, an index built from a list
 * of minutes serves as the stored entries: helpers seek it, offer its entries to the walk and turn
 * the walk's steps into row texts, so that both directions can be held against one list. The
 * settings tests write profile files in a sandbox and read them back.
 */
#include "storage/settings/Profile.h"
#include "support/Sandbox.h"
#include "views/daily/BusySlots.h"
#include "views/daily/DailyLayout.h"
#include "views/daily/SlotWalk.h"
#include "views/planner/PlannerSettings.h"
#include "views/planner/TimeSlice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// The probe starts two slots before the day and runs past SlotCount(), so a mark that spilled over
// either end would appear in the list. IsBusy must therefore answer for slot numbers outside the
// day too.
std::vector<int> BusyOf(const TBusySlots& slots)
{
    std::vector<int> busy;
    for (int slot = -2; slot < slots.SlotCount() + 8; ++slot)
        if (slots.IsBusy(slot))
            busy.push_back(slot);
    return busy;
}

TEST(BusySlots, MarksTheSlotsAnAppointmentReachesIntoAndNothingPastTheDay)
{
    // Times are in minutes, and a slot's number is its start divided by the slice. 9:10 for 40
    // minutes ends at 9:50, so it reaches into slots 540 / 30 = 18 and 19; 61 minutes from 9:00
    // end at 10:01, and that one minute is enough to mark slot 20. The end itself is not covered:
    // 23:30 plus 30 marks 47 but not 48.
    const struct {
        int slice, start, duration;
        std::vector<int> busy;
    } cases[] = {
        {30, 23 * 60 + 30, 30, {47}},
        {30, 0, 0, {}},  // an appointment of no length at midnight marks nothing
        {30, 9 * 60, 0, {18}},
        {30, 9 * 60 + 10, 40, {18, 19}},
        {30, 9 * 60, 61, {18, 19, 20}},
        {15, 9 * 60 + 14, 1, {36}},
        // Past midnight: the day's last row (24:00) is covered, and nothing beyond it.
        {30, 23 * 60, 600, {46, 47, 48}},
        {10, 23 * 60 + 50, 1440, {143, 144}},
        {60, 1440, 90, {24}},
    };
    for (const auto& [slice, start, duration, busy] : cases) {
        TBusySlots slots(slice);
        slots.MarkAppointment(start, duration);
        EXPECT_EQ(BusyOf(slots), busy) << slice << " " << start << "+" << duration;
    }
}

TEST(BusySlots, HasNoSlotsWithoutASliceAndClears)
{
    TBusySlots none(0);
    none.MarkAppointment(600, 60);
    EXPECT_EQ(none.SlotCount(), 0);
    EXPECT_FALSE(none.IsBusy(0));

    TBusySlots slots(20);
    // Ending exactly at midnight, the appointment leaves the 24:00 row free: 1440 / 20 gives slots
    // 0 to 71.
    slots.MarkAppointment(0, 1440);
    EXPECT_EQ(BusyOf(slots).size(), 72U);
    slots.Clear();
    EXPECT_TRUE(BusyOf(slots).empty());
}

/// The index of one day's timed entries, as the base walk gives them: keys hold the minute plus one.
class TDayIndex {
public:
    // The minutes must be in ascending order, because each seek stops at the first entry that
    // satisfies the key.
    explicit TDayIndex(std::vector<int> minutes) : minutes_(std::move(minutes)) {}

    // Gives the first entry whose key is not below keyMinute and leaves next_ just after it. For
    // entries at 9:10 and 9:20 the keys are 551 and 561, so seeking 480 gives 550.
    std::optional<int> SeekForward(int keyMinute)
    {
        next_ = 0;
        while (next_ < Size() && minutes_[next_] + 1 < keyMinute)
            ++next_;
        return Next();
    }
    // Gives the last entry whose key is not above keyMinute and leaves next_ just before it, at -1
    // when none remains. As next_ lies on the other side of the given entry here, Next and Prev
    // cannot be mixed after one seek.
    std::optional<int> SeekBackward(int keyMinute)
    {
        next_ = Size() - 1;
        while (next_ >= 0 && minutes_[next_] + 1 > keyMinute)
            --next_;
        return Prev();
    }
    // Running out does not move next_, so a push back is valid only after a call that gave an
    // entry.
    std::optional<int> Next() { return next_ < Size() ? std::optional(minutes_[next_++]) : std::nullopt; }
    std::optional<int> Prev() { return next_ >= 0 ? std::optional(minutes_[next_--]) : std::nullopt; }
    void PushBackForward() { --next_; }
    void PushBackBackward() { ++next_; }

private:
    // Signed, because next_ drops to -1 when a backward walk runs out.
    int Size() const { return static_cast<int>(minutes_.size()); }
    std::vector<int> minutes_;
    int next_ = 0;
};

// An entry's row shows the entry's own minute, not the slot's, so entry must hold a value for such
// a step. 550 becomes "[9:10]"; minute % 10 gives the last digit because 60 is a multiple of 10.
std::string Row(const SlotStep& step, std::optional<int> entry)
{
    const int minute = step.kind == SlotStep::Kind::Entry ? *entry : step.minute;
    std::string text =
        std::to_string(minute / 60) + ":" + std::to_string(minute % 60 / 10) + std::to_string(minute % 10);
    return step.kind == SlotStep::Kind::Entry ? "[" + text + "]" : text;
}

// The index is a copy, so one day can serve several walks. The same key starts the walk and the
// index, which keeps the two in step.
std::vector<std::string> WalkForward(TDayIndex index, int slice, int keyMinute, int rows)
{
    TSlotWalk walk(slice);
    walk.StartForward(keyMinute, false);
    std::optional<int> entry = index.SeekForward(keyMinute);
    std::vector<std::string> shown;
    while (static_cast<int>(shown.size()) < rows) {
        const SlotStep step = walk.Next(entry, entry.has_value());
        if (step.kind == SlotStep::Kind::End)
            break;
        shown.push_back(Row(step, entry));
        // When a slot row comes before the entry in hand, the entry goes back and the Next below
        // gives it again. Otherwise 9:10, offered while 8:00 is shown, would be lost.
        if (step.pushBack)
            index.PushBackForward();
        entry = index.Next();
    }
    return shown;
}

std::vector<std::string> WalkBackward(TDayIndex index, int slice, int keyMinute, int rows)
{
    TSlotWalk walk(slice);
    walk.StartBackward(keyMinute, false);
    std::optional<int> entry = index.SeekBackward(keyMinute);
    std::vector<std::string> shown;
    while (static_cast<int>(shown.size()) < rows) {
        const SlotStep step = walk.Prev(entry, entry.has_value());
        if (step.kind == SlotStep::Kind::End)
            break;
        // Rows arrive bottom first; inserting at the front makes the result read top down like
        // WalkForward's.
        shown.insert(shown.begin(), Row(step, entry));
        if (step.pushBack)
            index.PushBackBackward();
        entry = index.Prev();
    }
    return shown;
}

TEST(SlotWalk, InterleavesEntriesWithSlotRowsTheSameWayInBothDirections)
{
    // Both entries lie between 9:00 and 9:30, so they replace the 9:00 row.
    const TDayIndex day({9 * 60 + 10, 9 * 60 + 20});
    const std::vector<std::string> expected = {"8:00", "8:30", "[9:10]", "[9:20]", "9:30", "10:00", "10:30"};
    // From the 8:00 slot's key, and back from the 10:30 slot's key.
    EXPECT_EQ(WalkForward(day, 30, 8 * 60, 7), expected);
    EXPECT_EQ(WalkBackward(day, 30, 10 * 60 + 31, 7), expected);
}

TEST(SlotWalk, AnEntryOnASlotTakesItsRowAndTheDayEndsAtMidnight)
{
    const TDayIndex day({22 * 60 + 30, 23 * 60, 23 * 60, 24 * 60});
    const std::vector<std::string> expected = {"22:00", "[22:30]", "[23:00]", "[23:00]", "23:30", "[24:00]"};
    EXPECT_EQ(WalkForward(day, 30, 22 * 60, 20), expected);
    // Limited to the six expected rows, since going back would continue to the morning. The
    // forward walk stops by itself at End, well short of its 20.
    EXPECT_EQ(WalkBackward(day, 30, 24 * 60 + 1, 6), expected);
    // The backward walk ends before midnight at the start of the day.
    EXPECT_EQ(WalkBackward(TDayIndex({}), 60, 2 * 60 + 1, 20),
              (std::vector<std::string>{"0:00", "1:00", "2:00"}));
}

TEST(SlotWalk, APendingScrollStartsOneSlotFurther)
{
    // Key 541 stands for minute 540, 9:00; the pending scroll moves the cursor one slice on, to
    // 555 or back to 525.
    TSlotWalk down(15);
    down.StartForward(9 * 60 + 1, true);
    EXPECT_EQ(down.Cursor(), 9 * 60 + 15);
    TSlotWalk up(15);
    up.StartBackward(9 * 60 + 1, true);
    EXPECT_EQ(up.Cursor(), 9 * 60 - 15);
}

TEST(TimeSlice, StepsBetweenNoneAndTenMinutesAndStopsAtTheEnds)
{
    // The ladder is 0 (no slices), 60, 30, 20, 15, 10. Both ends stay where they are, and 25,
    // which is not on it, comes back unchanged.
    const struct {
        int from, finer, coarser;
    } cases[] = {{0, 60, 0},   {60, 30, 0},  {30, 20, 60}, {20, 15, 30},
                 {15, 10, 20}, {10, 10, 15}, {25, 25, 25}};
    for (const auto& [from, finer, coarser] : cases) {
        EXPECT_EQ(FinerSlice(from), finer) << from;
        EXPECT_EQ(CoarserSlice(from), coarser) << from;
    }
}

class DailySettingsFile : public TSandbox {
protected:
    static constexpr PlannerZoom kZoom{daily::kAllPanes};
    static constexpr PlannerSettings kDefaults{.zoomMode = daily::kAllPanes, .timeSlice = 30};

    PlannerSettings Load(const std::vector<std::pair<std::string, std::string>>& keys)
    {
        // A fresh file each time, so that no key stays from the case before.
        TProfile profile(Path("ANN" + std::to_string(++files_) + ".INI"));
        profile.SetSection("Daily Planner");
        for (const auto& [key, value] : keys)
            EXPECT_TRUE(profile.WriteString(key, value));
        // The reader changes the settings it is given, so a missing or rejected key leaves the
        // default set here.
        PlannerSettings settings = kDefaults;
        EXPECT_TRUE(ReadPlannerSettings(profile, "Daily Planner", kZoom, settings));
        return settings;
    }

    int files_ = 0;
};

TEST_F(DailySettingsFile, KeepsTheDefaultsForValuesOutOfRange)
{
    EXPECT_EQ(Load({{"ZoomMode", "7"}}).zoomMode, 4);
    EXPECT_EQ(Load({{"ZoomMode", "2"}}).zoomMode, 2);
    EXPECT_EQ(Load({{"TimeSlice", "25"}}).timeSlice, 30);
    // Zero is a valid slice, unlike 25 above, and must not be taken for a missing value.
    EXPECT_EQ(Load({{"TimeSlice", "0"}}).timeSlice, 0);
    EXPECT_EQ(Load({{"LinesPerEntry", "11"}}).linesPerEntry, 1);
    EXPECT_EQ(Load({{"LinesPerEntry", "10"}, {"ShowCalendar", "FALSE"}}),
              (PlannerSettings{.zoomMode = 4, .showCalendar = false, .linesPerEntry = 10, .timeSlice = 30}));
}

TEST_F(DailySettingsFile, ReadsBackWhatItWroteAndRefusesAMissingSection)
{
    TProfile profile(Path("ANN.INI"));
    profile.SetSection("View3");
    const PlannerSettings written{.zoomMode = 1, .showCalendar = false, .linesPerEntry = 3, .timeSlice = 15};
    ASSERT_TRUE(WritePlannerSettings(profile, written));
    PlannerSettings read = kDefaults;
    EXPECT_TRUE(ReadPlannerSettings(profile, "View3", kZoom, read));
    EXPECT_EQ(read, written);
    // A refused read must also leave the settings as they were, which the next line checks.
    EXPECT_FALSE(ReadPlannerSettings(profile, "View4", kZoom, read));
    EXPECT_EQ(read, written);
}

TEST(DailyLayout, PlacesTheFourPanesOrTheEnlargedOne)
{
    // A client of 600 x 300 beside a calendar 200 wide, the header font 16 high.
    const DailyFrame frame{.client = {0, 0, 800, 300},
                           .calendarWidth = 200,
                           .headerHeight = 16,
                           .leftSplit = DailyFrame::SplitOf(300),
                           .rightSplit = DailyFrame::SplitOf(300)};
    // Modes 0 to 3 enlarge the pane of that number and 4 shows all four; a pane that is not shown
    // gets a null rectangle. The area right of the calendar is halved at 200 + 300 = 500, and the
    // columns stop 10 short of it on each side. Enlarged, a left pane ends at 782 of 800, while a
    // right one starts at 222 instead of 206.
    const struct {
        int pane, mode;
        QRect expected;  // left, top, width, height
    } cases[] = {
        {0, 4, {206, 24, 284, 174}},  // right edge 200 + 300 - 10, bottom 200 - 2
        {1, 4, {510, 24, 284, 174}},
        {2, 4, {206, 218, 284, 76}},
        {3, 4, {510, 218, 284, 76}},
        {0, 0, {206, 24, 576, 270}},
        {2, 2, {206, 24, 576, 270}},
        {3, 3, {222, 24, 572, 270}},
        {1, 3, {}},
        {0, 1, {}},
    };
    for (const auto& [pane, mode, expected] : cases)
        EXPECT_EQ(DailyPaneRect(pane, mode, frame), expected) << pane << " in " << mode;

    // The caption is the header height plus 2, so from 200 it ends at 218, where pane 2 begins.
    EXPECT_EQ(DailyCaptionRect(2, 4, frame), QRect(206, 200, 282, 18));
    EXPECT_EQ(DailyCaptionRect(1, 1, frame), QRect(222, 6, 572, 18));
    EXPECT_EQ(DailyDividerX(4, frame), 490);
    EXPECT_EQ(DailyDividerX(0, frame), 780);
    EXPECT_EQ(DailyDividerX(3, frame), 200);
}

TEST(DailyLayout, ShowsTheZoomButtonsOfTheModeThatFit)
{
    const DailyFrame wide{
        .client = {0, 0, 600, 300}, .headerHeight = 14, .leftSplit = 200, .rightSplit = 200};
    auto buttons = DailyZoomButtons(4, wide);
    // Buttons 0 to 3 belong to the panes and 4 restores them all. The left column's sit 28 before
    // the middle, 300 - 28 = 272, and the right column's 12 after it.
    EXPECT_EQ(buttons[0], QRect(272, 6, 16, 16));
    EXPECT_EQ(buttons[2], QRect(272, 200, 16, 16));
    EXPECT_EQ(buttons[1], QRect(312, 6, 16, 16));
    EXPECT_EQ(buttons[3], QRect(312, 200, 16, 16));
    EXPECT_TRUE(buttons[4].isNull());

    buttons = DailyZoomButtons(1, wide);
    EXPECT_EQ(buttons[4], QRect(22, 6, 16, 16));
    EXPECT_TRUE(buttons[0].isNull() && buttons[1].isNull());
    EXPECT_EQ(DailyZoomButtons(2, wide)[4], QRect(562, 6, 16, 16));

    // Too narrow for the left column's buttons, and for the restore button at the right.
    const DailyFrame narrow{
        .client = {0, 0, 30, 300}, .headerHeight = 14, .leftSplit = 200, .rightSplit = 200};
    // With a width of 30 the same offsets put the left buttons at 15 - 28 = -13 and the restore
    // button at 30 - 38 = -8, while the right column's still start at 27.
    buttons = DailyZoomButtons(4, narrow);
    EXPECT_TRUE(buttons[0].isNull() && buttons[2].isNull());
    EXPECT_FALSE(buttons[1].isNull());
    EXPECT_TRUE(DailyZoomButtons(0, narrow)[4].isNull());
}

TEST(DailyLayout, TabGoesRoundThePanesAndTheCalendar)
{
    constexpr int C = daily::kCalendar;
    // With all panes shown, a hidden calendar is skipped: 3 goes on to 0. With one enlarged, Tab
    // moves between it and the calendar, even a hidden one, as the last case shows.
    const struct {
        int from;
        bool backward;
        int mode;
        bool calendar;
        int to;
    } cases[] = {
        {0, false, 4, true, 1},  {1, false, 4, true, 2}, {2, false, 4, true, 3}, {3, false, 4, true, C},
        {3, false, 4, false, 0}, {C, false, 4, true, 0}, {0, true, 4, true, C},  {0, true, 4, false, 3},
        {2, true, 4, true, 1},   {C, true, 4, true, 3},  {2, false, 2, true, C}, {C, true, 2, false, 2},
        {2, true, 2, false, C},
    };
    for (const auto& [from, backward, mode, calendar, to] : cases)
        EXPECT_EQ(DailyTabTarget(from, backward, mode, calendar), to)
            << from << (backward ? " back" : " on") << " in " << mode << (calendar ? " with" : " without");
}

}  // namespace
}  // namespace qv
