#include "storage/keyindex/KeyEncoders.h"
#include "storage/userdef/Preferences.h"
#include "views/timeslots/HourColumn.h"
#include "views/timeslots/TimeThumb.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(HourColumn, LabelsEachHourWhereItBeginsWithItsHalfOfTheDay)
{
    // Half-hour rows from 9:30: the first row's hour is left alone.
    EXPECT_EQ(HourColumnLabels({570, 600, 630, 660}, false, true),
              (std::vector<HourLabel>{{1, "10", "am"}, {3, "11", "am"}}));
    // An entry at 11:40 below the 11:30 row adds no label; midnight at the day's end is 12 M.
    EXPECT_EQ(HourColumnLabels({690, 700, 720, 1410, 1440}, false, true),
              (std::vector<HourLabel>{{2, "12", "pm"}, {3, "11", "pm"}, {4, "12", "M"}}));
    // Hour rows, one line each: no halves.
    EXPECT_EQ(HourColumnLabels({0, 60, 780}, false, false),
              (std::vector<HourLabel>{{0, "12", ""}, {1, " 1", ""}, {2, " 1", ""}}));
    // Twenty-four hours: 0 to 24, never a half.
    EXPECT_EQ(HourColumnLabels({0, 30, 780, 1440}, true, true),
              (std::vector<HourLabel>{{0, " 0", ""}, {2, "13", ""}, {3, "24", ""}}));
    // Empty rows below the day have no time.
    EXPECT_EQ(HourColumnLabels({1440, 2047, 2047}, true, true), (std::vector<HourLabel>{{0, "24", ""}}));
}

TEST(TimeThumb, StandsForTheTimeOfDayBothWays)
{
    gDisplayOptions = {};
    const PackedDateTime day{2031, 3, 12};
    const struct {
        int slice, position;
        int keyMinute;  // as the Schedule index stores it: the minute plus 1
        const char* tip;
    } cases[] = {
        {30, 17, 510, "8:30am"}, {30, 0, 0, "12:00am"},   {30, 48, 1440, "12:00M "},
        {15, 37, 555, "9:15am"}, {60, 13, 780, "1:00pm"},
    };
    for (const auto& [slice, position, keyMinute, tip] : cases) {
        const IndexKey key = TimeThumbKey(day, slice, position);
        EXPECT_EQ(GetKeyDate(key).Minute(), keyMinute) << slice << " " << position;
        EXPECT_EQ(GetKeyDate(key).DateOnly(), day);
        EXPECT_EQ(TimeThumbPosition(key, slice), position) << slice << " " << position;
        EXPECT_EQ(TimeThumbTip(slice, position), tip) << slice << " " << position;
    }
    // An entry's own key lies on the thumb of its slot.
    EXPECT_EQ(TimeThumbPosition(MakeDateKey(day.WithMinute(9 * 60 + 10), EntryType::Schedule), 30), 18);
    EXPECT_EQ(TimeThumbMaximum(10), 144);
}

}  // namespace
}  // namespace qv
