/*
 * Checks how the zoom reads the Scheduler's busy maps and how it turns one of its half-hours into
 * a range of their quarter-hour slots. Both functions work on maps that the fixture gathers once,
 * over three days and two person rows. The two rows carry the same number in different lists, so a
 * lookup that ignores the list gives a wrong answer.
 */
#include "views/scheduler/zoom/ZoomMaps.h"

#include "views/scheduler/opentime/BusyListSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

constexpr PackedDateTime kFirstDay(1994, 3, 7);
constexpr PersonRow kShared3{WhoCatKind::SharedAssigneeNames, 3};
constexpr PersonRow kPersonal3{WhoCatKind::PersonalAssigneeNames, 3};

class ZoomMaps : public ::testing::Test {
protected:
    ZoomMaps()
    {
        maps_.SetFirstDay(kFirstDay);
        // The order of the persons sets their rows: Shared 3 is row 0 and Personal 3 row 1, which
        // the test of the selection counts on.
        maps_.Reset(3, {kShared3, kPersonal3});
        // 10:00-10:30 for shared name 3 only; 14:00-15:00 for personal name 3 on the second day.
        test::TListSource source({{kFirstDay, {600, 30, false}, {kShared3}},
                                  {AddDays(kFirstDay, 1), {840, 60, false}, {kPersonal3}}});
        EXPECT_TRUE(maps_.Gather(RefreshMode::AllRows, 3, source));
    }

    TBusyMaps maps_;
};

TEST_F(ZoomMaps, MarksEmptySlotsFromTheRightPersonsMap)
{
    const ZoomPerson shared{WhoCatKind::SharedAssigneeNames, 3};
    const ZoomPerson personal{WhoCatKind::PersonalAssigneeNames, 3};
    const struct {
        std::optional<ZoomPerson> person;
        // Picks the day for one person's lookup. The cases for everyone leave it at 0 and are told
        // apart by `date`.
        int dayOffset;
        PackedDateTime date;
        int minute;
        bool busy;
    } cases[] = {
        {shared, 0, kFirstDay, 600, true},
        {shared, 0, kFirstDay, 630, false},
        {shared, 0, kFirstDay, 570, false},
        {personal, 0, kFirstDay, 600, false},  // the same number in the other list
        {personal, 1, AddDays(kFirstDay, 1), 840, true},
        {ZoomPerson{WhoCatKind::SharedAssigneeNames, 4}, 0, kFirstDay, 600, false},  // not chosen
        {std::nullopt, 0, kFirstDay, 600, true},
        {std::nullopt, 0, AddDays(kFirstDay, 1), 870, true},
        {std::nullopt, 0, AddDays(kFirstDay, 1), 900, false},
        {std::nullopt, 0, AddDays(kFirstDay, 3), 600, false},  // the date is not among the rows
        {std::nullopt, 0, AddDays(kFirstDay, -1), 600, false},
    };
    for (const auto& [person, dayOffset, date, minute, busy] : cases)
        EXPECT_EQ(IsZoomSlotBusy(maps_, dayOffset, date, person, minute), busy)
            << date << " at " << minute << (person ? " for one" : " for all");
}

TEST_F(ZoomMaps, ANewEntryTakesOneHalfHourInTheZoomsRow)
{
    const auto personal =
        ZoomNewEntrySelection(maps_, kFirstDay, ZoomPerson{WhoCatKind::PersonalAssigneeNames, 3}, 870);
    ASSERT_TRUE(personal);
    EXPECT_EQ(personal->pane, scheduler::kAttendees);
    EXPECT_EQ(personal->row, 1);
    // 870 / 15 = 58, and the half-hour ends with slot 59.
    EXPECT_EQ(personal->first, 58);
    EXPECT_EQ(personal->last, 59);

    const auto day = ZoomNewEntrySelection(maps_, AddDays(kFirstDay, 2), std::nullopt, 1410);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->pane, scheduler::kUsedTime);
    EXPECT_EQ(day->row, 2);
    // 1410 / 15 = 94, so the last half-hour ends with slot 95, the highest of a day's 96.
    EXPECT_EQ(day->last, 95);
    // No half-hour begins at midnight at the day's end: there is no slot 96.
    const auto midnight = ZoomNewEntrySelection(maps_, kFirstDay, std::nullopt, kEndOfDay);
    ASSERT_TRUE(midnight);
    EXPECT_EQ(midnight->first, 94);
    EXPECT_EQ(midnight->last, 95);

    // No row, no selection: Shared 9 was never put into the maps, and the fifth day after the
    // first lies beyond their three.
    EXPECT_FALSE(
        ZoomNewEntrySelection(maps_, kFirstDay, ZoomPerson{WhoCatKind::SharedAssigneeNames, 9}, 600));
    EXPECT_FALSE(ZoomNewEntrySelection(maps_, AddDays(kFirstDay, 5), std::nullopt, 600));
}

}  // namespace
}  // namespace qv
