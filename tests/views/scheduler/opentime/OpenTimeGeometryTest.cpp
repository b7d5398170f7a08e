/*
 * Checks the arithmetic behind the open-time panes without creating a window: sizes from the font,
 * places of rows and slots, drags, bar heights, scrolling and day positions. Slots run from 0 to
 * 95, four to the hour. Finding the slot at a pixel can also give -1 for left of the time area and
 * kSlotsPerDay for right of the day's end, and the drag functions are tested with both of these
 * values.
 */
#include "views/scheduler/opentime/OpenTimeGeometry.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr OpenTimeFont kFont{16, 2, 8};

TEST(OpenTimeMetrics, SizesFollowTheViewFont)
{
    const OpenTimeMetrics metrics(kFont);
    EXPECT_EQ(metrics.slotWidth, 12);
    EXPECT_EQ(metrics.hourWidth, 48);
    EXPECT_EQ(metrics.labelWidth, 112);
    EXPECT_EQ(metrics.rowHeight, 22);
    EXPECT_EQ(metrics.markerSize, 14);

    // Row 2 of a 600-pixel client with a 16-pixel bar: top 16 + 2 x 24 + 4.
    const QRect box = metrics.RowBox({0, 0, 600, 400}, 16, 2);
    EXPECT_EQ(box, QRect(2, 68, 580, 22));
    EXPECT_EQ(metrics.TimeLeft(box), 2 + 14 + 112 + 4);
    EXPECT_EQ(metrics.LabelColumn(box).left(), 2 + 14 + 5);
}

TEST(OpenTimeMetrics, SlotsLieUnderTheirPixels)
{
    const OpenTimeMetrics metrics(kFont);
    const QRect box = metrics.RowBox({0, 0, 600, 400}, 16, 0);
    const int timeLeft = metrics.TimeLeft(box);
    const int firstHour = 8;
    // The slot drawn at a place is the slot found there, and the hour's last quarter is a pixel narrower.
    for (const int slot : {32, 33, 34, 35, 36, 60}) {
        // With hour 8 first, slot 32 is the leftmost. Both edge pixels of a slot are looked up, so
        // drawing and hit testing cannot drift apart by a pixel unnoticed.
        const QRect rect = metrics.SlotRect(box, firstHour, slot);
        EXPECT_EQ(rect.width(), slot % 4 == 3 ? 11 : 12) << slot;
        EXPECT_EQ(metrics.SlotAtX(box, firstHour, rect.left()), slot) << slot;
        EXPECT_EQ(metrics.SlotAtX(box, firstHour, rect.left() + rect.width() - 1), slot) << slot;
    }
    EXPECT_EQ(metrics.SlotAtX(box, firstHour, timeLeft - 1), -1);
    EXPECT_EQ(metrics.SlotAtX(box, firstHour, timeLeft), 32);
    // With a late first hour the strip right of the day's end is one slot past the last.
    EXPECT_EQ(metrics.SlotAtX(box, 22, timeLeft + 1 + 8 * 12), kSlotsPerDay);
    EXPECT_EQ(metrics.SlotAtX(box, 22, timeLeft + 5000), kSlotsPerDay);
    EXPECT_EQ(metrics.HourLineX(box, firstHour, 9), timeLeft + 48);
    // 600 - 6 - 16 - 132 = 446 pixels: nine whole hours.
    EXPECT_EQ(metrics.VisibleColumns(box, {0, 0, 600, 400}, 16), 9);
    // The page comes from the width alone and may exceed the nine whole hours in view. It stays 1
    // even when the width is less than the label's 112 pixels.
    EXPECT_EQ(metrics.HourPage(600), 10);
    EXPECT_EQ(metrics.HourPage(100), 1);
}

TEST(RowsThatFit, CountsAPartlyVisibleRowButNeverPagesByNothing)
{
    const struct {
        int clientHeight;
        int rows;
        bool partial;
        int page;
    } cases[] = {
        // 18 pixels for the header, 16 for the bar, rows of 22.
        {18 + 16 + 3 * 22, 3, false, 3},
        {18 + 16 + 3 * 22 + 5, 4, true, 3},
        {18 + 16 + 10, 1, true, 1},
        {18 + 16, 0, false, 1},
        {0, 0, false, 1},
    };
    for (const auto& [height, rows, partial, page] : cases) {
        // A cut-off last row counts as a row but not towards the page: 4 rows with a partial one
        // page by 3.
        const RowCount count = RowsThatFit(kFont, height, 16);
        EXPECT_EQ(count.rows, rows) << height;
        EXPECT_EQ(count.lastIsPartial, partial) << height;
        EXPECT_EQ(count.PageRows(), page) << height;
    }
}

TEST(HourLabel, NamesTheHourInEitherClock)
{
    const struct {
        int hour;
        bool twentyFour;
        const char* expected;
    } cases[] = {
        {8, true, "0800"}, {13, true, "1300"},  {0, true, "0000"},  {23, true, "2300"},  {0, false, "12am"},
        {9, false, "9am"}, {12, false, "12pm"}, {13, false, "1pm"}, {23, false, "11pm"},
    };
    // Midnight and noon both read 12 on the twelve-hour clock, where the hour modulo 12 would give
    // 0.
    for (const auto& [hour, twentyFour, expected] : cases)
        EXPECT_EQ(HourLabel(hour, twentyFour), expected) << hour;
}

TEST(DragSelection, LeavesOutTheSlotUnderThePointer)
{
    const struct {
        int anchor;
        int pointer;
        SlotRange expected;
    } cases[] = {
        {40, 44, {40, 43}},           {40, 36, {37, 40}}, {40, 41, {40, 40}}, {40, 39, {40, 40}},
        {90, kSlotsPerDay, {90, 95}},                   // dragged into the strip past the day's end
        {95, kSlotsPerDay, {95, 95}}, {3, -1, {0, 3}},  // left of every slot: slot 0 is in
    };
    // The anchor stays in and the pointer's slot stays out, so 40 to 44 gives 40 to 43. Leaving
    // out -1 or 96 in the same way ends the range exactly at slot 0 or 95.
    for (const auto& [anchor, pointer, expected] : cases)
        EXPECT_EQ(DragSelection(anchor, pointer), expected) << anchor << " to " << pointer;
    EXPECT_TRUE(DragSelection(40, 40).IsEmpty());
    // A drag may end outside the day's slots but may not begin there.
    EXPECT_FALSE(StartsSelection(kSlotsPerDay));
    EXPECT_FALSE(StartsSelection(-1));
    EXPECT_TRUE(StartsSelection(kLastSlot));
    EXPECT_EQ(HourOfSlot(41), (SlotRange{40, 43}));
    EXPECT_EQ(HourOfSlot(kSlotsPerDay), (SlotRange{92, 95}));
}

TEST(UnionBarHeight, SharesTheRowAmongThePeople)
{
    const struct {
        int busy;
        int people;
        int expected;
    } cases[] = {
        {0, 4, 0}, {1, 4, 5}, {2, 4, 10}, {4, 4, 20}, {1, 20, 2}, {1, 0, 0}, {5, 4, 20},
    };
    // The bars share 22 - 2 = 20 pixels: one busy of four gives 5. One of twenty would give 1 but
    // is raised to 2, five of four stays at 20, and no people gives 0 instead of a division by
    // zero.
    for (const auto& [busy, people, expected] : cases)
        EXPECT_EQ(UnionBarHeight(22, busy, people), expected) << busy << " of " << people;
    EXPECT_EQ(PersonBarHeight(22), 14);
}

TEST(TimeAreaCursor, ZoomsOnlyInsideABusyBar)
{
    const int bottom = 100;
    const int threshold = PersonBarThreshold(22);  // 15
    // y grows downwards, so with a threshold of 15 the bar reaches up to 85, and 84 is already
    // above it.
    EXPECT_EQ(TimeAreaCursor(true, bottom - threshold, bottom, threshold), OpenTimeCursor::Zoom);
    EXPECT_EQ(TimeAreaCursor(true, bottom, bottom, threshold), OpenTimeCursor::Zoom);
    EXPECT_EQ(TimeAreaCursor(true, bottom - threshold - 1, bottom, threshold), OpenTimeCursor::Add);
    EXPECT_EQ(TimeAreaCursor(false, bottom, bottom, threshold), OpenTimeCursor::Add);
}

TEST(ScrollSteps, StayWithinTheirRange)
{
    EXPECT_EQ(ScrollFirstHour(8, ScrollStep::LineOn, 5, 0), 9);
    EXPECT_EQ(ScrollFirstHour(0, ScrollStep::LineBack, 5, 0), 0);
    // 20 + 5 would be hour 25, so the result is held at 23, the last hour.
    EXPECT_EQ(ScrollFirstHour(20, ScrollStep::PageOn, 5, 0), 23);
    EXPECT_EQ(ScrollFirstHour(8, ScrollStep::Thumb, 5, 30), 23);
    EXPECT_EQ(ScrollFirstHour(8, ScrollStep::Bottom, 5, 0), 23);
    // 2 + 4 would be person 6, but the last of five has index 4.
    EXPECT_EQ(ScrollFirstPerson(2, ScrollStep::PageOn, 4, 0, 5), 4);
    EXPECT_EQ(ScrollFirstPerson(2, ScrollStep::Bottom, 4, 0, 0), 0);    // no people
    EXPECT_EQ(ScrollFirstPerson(2, ScrollStep::PageBack, 0, 0, 9), 1);  // a page of nothing still moves
}

TEST(DayScrollBar, PositionOneIsToday)
{
    const PackedDateTime today(1994, 12, 20, 615);
    EXPECT_EQ(DayAtPosition(today, 1), today);
    EXPECT_EQ(DayAtPosition(today, 31), PackedDateTime(1995, 1, 19, 615));
    // The time of day does not count: this date has no minutes, yet gives the same position as one
    // at minute 615.
    EXPECT_EQ(PositionOfDay(today, PackedDateTime(1995, 1, 19)), 31);
    EXPECT_EQ(PositionOfDay(today, PackedDateTime(1994, 12, 20)), 1);
    EXPECT_EQ(PositionOfDay(today, DayAtPosition(today, 365)), 365);
}

TEST(CalendarExtraButtons, SitBelowTheBaseRow)
{
    const CalendarExtraButtons buttons = PlaceCalendarExtraButtons(150, 40, 100);
    // Two buttons of 63 pixels side by side leave 150 - 126 = 24, so 12 remain on either side.
    EXPECT_EQ(buttons.findTime, QRect(12, 40 + 100 + 21 + 25, 63, 21));
    EXPECT_EQ(buttons.attendees, QRect(75, 40 + 100 + 21 + 25, 63, 21));
}

}  // namespace
}  // namespace qv
