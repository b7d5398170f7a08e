/*
 * Checks the search for free time against a model that walks the diary minute by minute, then
 * against small cases worked out by hand. A Scheduler ties the parts together: the diary source
 * fills the busy maps, and TMapRows presents their unions as the rows that TFreeTimeSearch walks.
 * Searching moves those rows on page by page, so a later search on the same Scheduler starts from
 * where the earlier one left them. The last tests cover the wording of an answer and the reading
 * of a meeting length.
 */
#include "editing/schedule/FreeTimeSearch.h"

#include "BusyModel.h"

#include <gtest/gtest.h>

#include <random>

namespace qv {
namespace {

using test::Appointment;
using test::MinutesOf;
using test::SharedPeople;
using test::TDiarySource;
using test::TMapRows;

constexpr PackedDateTime kMonday{1994, 1, 3};

PackedDateTime DayAfter(PackedDateTime day, int days)
{
    DateAdd(day, days, DateUnit::Days);
    return day;
}

bool IsWeekend(PackedDateTime date)
{
    // Weekdays are numbered from 1 to 7, with the weekend at the two ends.
    const int weekday = GetWeekday(date);
    return weekday == 1 || weekday == 7;
}

// Without arguments the business day is 8:00 to 17:00, which is slots 32 to 67 and 540 minutes.
FreeTimeRules NineToFive(int start = 8 * 60, int end = 17 * 60)
{
    return {start, end, false, IsWeekend};
}

/// A stretch as the model sees it: the date and its minutes [from, to).
struct ModelStretch {
    // A day number rather than a row, because the same row stands for another date after paging.
    std::int32_t day = 0;
    int from = 0;
    int to = 0;
    bool operator==(const ModelStretch&) const = default;
};

// Walks the diary minute by minute: a quarter-hour of business time is free when no minute of it is taken
// by anyone's appointment; each run of free quarter-hours at least `need` long is one answer, in order.
std::vector<ModelStretch> ModelStretches(const std::vector<Appointment>& diary, int people,
                                         const FreeTimeRules& rules, bool weekends, int need, int days)
{
    std::vector<ModelStretch> found;
    // Both ends are rounded down to a quarter-hour: 8:05 becomes 8:00 and 17:20 becomes 17:15.
    const int begin = rules.businessStart / 15 * 15;
    const int end = rules.businessEnd / 15 * 15;
    for (int d = 0; d < days; ++d) {
        const PackedDateTime date = DayAfter(kMonday, d);
        if (!weekends && rules.isDayOff(date))
            continue;
        std::array<bool, 1440> taken{};
        for (const Appointment& a : diary) {
            // The mask keeps the people on show, for 4 people 0b1111; an appointment of none of
            // them takes no time here.
            if ((a.people & ((1u << people) - 1)) == 0)
                continue;
            const auto minutes = MinutesOf(a, date);
            for (std::size_t m = 0; m < taken.size(); ++m)
                taken[m] = taken[m] || minutes[m];
        }
        const auto quarterFree = [&](int at) {
            for (int m = at; m < at + 15; ++m)
                if (taken[static_cast<std::size_t>(m)])
                    return false;
            return true;
        };
        for (int m = begin; m < end;) {
            if (!quarterFree(m)) {
                m += 15;
                continue;
            }
            // The run goes on to the first taken quarter-hour or the end of business, so it never
            // joins the next day. It is reported whole, even when longer than needed.
            const int from = m;
            while (m < end && quarterFree(m))
                m += 15;
            if (m - from >= need)
                found.push_back({GetDayNumber(date), from, m});
        }
    }
    return found;
}

// The rows hold references to the source and maps beside them, so a Scheduler is built in place; a
// copy's rows would still read the original's members.
struct Scheduler {
    TDiarySource source;
    TBusyMaps maps;
    TMapRows rows;

    Scheduler(std::vector<Appointment> diary, int people, int dayRows, int shown,
              PackedDateTime start = kMonday)
        : rows(maps, source, start, shown)
    {
        source.appointments = std::move(diary);
        // Rows and people come first, then the date, then the gathering, which needs both.
        maps.Reset(dayRows, SharedPeople(people));
        maps.SetFirstDay(start);
        maps.Gather(RefreshMode::AllRows, shown, source);
    }

    ModelStretch Stretch(const FreeStretch& found) const
    {
        // The last slot is part of the stretch, so its end is one slot further: slots 41 to 45 are
        // minutes 615 to 690, 10:15 to 11:30.
        return {GetDayNumber(rows.DateOf(found.row)), found.first * 15, (found.last + 1) * 15};
    }
};

TEST(FreeTimeSearch, FindsWhatAMinuteByMinuteModelFinds)
{
    std::mt19937 random(8132);
    std::uniform_int_distribution<int> day(0, 20), minute(6 * 60, 19 * 60), minutes(1, 180), who(1, 15);
    const MeetingLength lengths[] = {{15, false}, {30, false}, {1, true},
                                     {90, false}, {2, true},   {10, false}};
    for (int round = 0; round < 30; ++round) {
        std::vector<Appointment> diary;
        // Ids 0, 23 and 46 run on into a second day and so take both days whole.
        for (int id = 0; id < 50; ++id)
            diary.push_back({DayAfter(kMonday, day(random)), minute(random), minutes(random),
                             id % 23 == 0 ? 1 : 0, static_cast<std::uint32_t>(who(random)), id});
        const MeetingLength length = lengths[round % std::size(lengths)];
        const bool weekends = round % 3 == 0;
        // Starts vary from 8:00 to 8:15 and ends from 17:00 to 17:40, so many rounds have hours
        // that don't fall on a quarter and test the rounding.
        const FreeTimeRules rules = NineToFive(8 * 60 + round % 4 * 5, 17 * 60 + round % 3 * 20);
        constexpr int kDays = 21;
        const auto expected = ModelStretches(diary, 4, rules, weekends, length.Minutes(), kDays);

        // The diary covers 21 days but only 6 rows are held and 5 shown, so the search has to page
        // to reach the later answers.
        Scheduler scheduler(diary, 4, 6, 5);
        TFreeTimeSearch search(rules);
        std::vector<ModelStretch> got;
        // One answer more than expected is let in, which is enough to fail the comparison and
        // keeps a search that repeats itself from looping for ever.
        while (got.size() < expected.size() + 1 &&
               search.FindNext(length, weekends, scheduler.rows) == FreeTimeAnswer::Found) {
            const ModelStretch stretch = scheduler.Stretch(*search.Found());
            // After the modelled days the diary is nearly empty and the search would go on finding
            // time, so answers from there on are not compared.
            if (stretch.day >= GetDayNumber(DayAfter(kMonday, kDays)))
                break;
            EXPECT_EQ(search.Found()->run, stretch.to - stretch.from);
            got.push_back(stretch);
        }
        ASSERT_EQ(got, expected) << "round " << round;
    }
}

TEST(FreeTimeSearch, ReportsTheWholeStretchAndAddsOnlyTheAskedLength)
{
    // Free from 10:15 to 11:30 in business hours 8:00 to 17:00.
    Scheduler scheduler({{kMonday, 8 * 60, 135, 0, 1, 0}, {kMonday, 11 * 60 + 30, 330, 0, 1, 1}}, 1, 5, 5);
    TFreeTimeSearch search(NineToFive());
    ASSERT_EQ(search.FindNext({1, true}, false, scheduler.rows), FreeTimeAnswer::Found);
    // Row 0, slots 41 to 45, 75 minutes. The meeting takes the first four of those slots for its
    // one hour.
    EXPECT_EQ(*search.Found(), (FreeStretch{0, 41, 45, 75}));
    EXPECT_EQ(*search.MeetingSlots(), (FreeStretch{0, 41, 44, 60}));
}

TEST(FreeTimeSearch, AMeetingLastsAtLeastAQuarterHour)
{
    Scheduler scheduler({}, 1, 5, 5);
    TFreeTimeSearch search(NineToFive());
    ASSERT_EQ(search.FindNext({10, false}, false, scheduler.rows), FreeTimeAnswer::Found);
    EXPECT_EQ(*search.Found(), (FreeStretch{0, 32, 67, 540}));  // with nobody busy, the whole first day
    // Ten minutes are rounded up to one slot, so first and last are the same.
    EXPECT_EQ(*search.MeetingSlots(), (FreeStretch{0, 32, 32, 15}));
}

TEST(FreeTimeSearch, SkipsDaysOffUnlessWeekendsCount)
{
    const PackedDateTime saturday{1994, 1, 8};
    std::vector<Appointment> diary;
    for (int d = 0; d < 5; ++d)  // Monday to Friday fully booked
        diary.push_back({DayAfter(kMonday, d), 0, 1440, 0, 1, d});
    Scheduler scheduler(diary, 1, 7, 7);
    TFreeTimeSearch search(NineToFive());
    ASSERT_EQ(search.FindNext({30, false}, false, scheduler.rows), FreeTimeAnswer::Found);
    // Saturday and Sunday are free but skipped, so the answer is the following Monday, which lies
    // beyond the seven rows and takes a page to reach.
    EXPECT_EQ(scheduler.rows.DateOf(search.Found()->row), DayAfter(kMonday, 7));

    // A new search starts where the rows stand: the first search left them a page on.
    scheduler.rows.Rewind();
    TFreeTimeSearch withWeekends(NineToFive());
    ASSERT_EQ(withWeekends.FindNext({30, false}, true, scheduler.rows), FreeTimeAnswer::Found);
    EXPECT_EQ(scheduler.rows.DateOf(withWeekends.Found()->row), saturday);
}

TEST(FreeTimeSearch, OnlyAChangedLengthStartsOver)
{
    // Two free stretches on Monday: 8:00-9:00 and 12:00-17:00.
    Scheduler scheduler({{kMonday, 9 * 60, 180, 0, 1, 0}}, 1, 5, 5);
    TFreeTimeSearch search(NineToFive());
    ASSERT_EQ(search.FindNext({30, false}, false, scheduler.rows), FreeTimeAnswer::Found);
    EXPECT_EQ(search.Found()->first, 32);
    // Only the weekend flag differs from the call before, so the search carries on after the 8:00
    // stretch and finds 12:00, slot 48.
    ASSERT_EQ(search.FindNext({30, false}, true, scheduler.rows), FreeTimeAnswer::Found);
    EXPECT_EQ(search.Found()->first, 48);  // the check box goes on from there
    ASSERT_EQ(search.FindNext({45, false}, true, scheduler.rows), FreeTimeAnswer::Found);
    EXPECT_EQ(search.Found()->first, 32);  // a new length starts again
}

TEST(FreeTimeSearch, RefusesLengthsNoBusinessDayHoldsAtEveryFindNext)
{
    Scheduler scheduler({}, 1, 5, 5);
    TFreeTimeSearch search(NineToFive());
    ASSERT_EQ(search.FindNext({30, false}, false, scheduler.rows), FreeTimeAnswer::Found);
    // Ten hours are 600 minutes, more than the 540 of the business day, so the answer comes at
    // once. It also clears the stretch found before.
    EXPECT_EQ(search.FindNext({10, true}, false, scheduler.rows), FreeTimeAnswer::NoneFound);
    EXPECT_EQ(scheduler.rows.pages, 0);  // no paging on to the end of the calendar
    EXPECT_FALSE(search.Found());

    // A length must be above zero and fit in a day, which 25 hours do not.
    for (const MeetingLength invalid :
         {MeetingLength{0, false}, MeetingLength{-15, false}, MeetingLength{25, true}})
        EXPECT_FALSE(TFreeTimeSearch::IsValidLength(invalid));
    EXPECT_EQ(search.FindNext({0, false}, false, scheduler.rows), FreeTimeAnswer::NoneFound);
}

TEST(FreeTimeSearch, PagesOnUntilStoppedOrTheCalendarEnds)
{
    std::vector<Appointment> busy;
    for (int d = 0; d < 30; ++d)
        busy.push_back({DayAfter(kMonday, d), 0, 1440, 0, 1, d});
    {
        // A pane that shows no whole row still moves a day a page.
        Scheduler scheduler(busy, 1, 1, 0);
        TFreeTimeSearch search(NineToFive());
        ASSERT_EQ(search.FindNext({30, false}, false, scheduler.rows), FreeTimeAnswer::Found);
        EXPECT_EQ(scheduler.rows.DateOf(search.Found()->row), DayAfter(kMonday, 30));
    }
    {
        Scheduler scheduler(busy, 1, 5, 5);
        // The rows refuse a third page. The 15 days seen by then are all booked, so the search
        // ends as stopped, which is a different answer from finding nothing.
        scheduler.rows.stopAfterPages = 2;
        TFreeTimeSearch search(NineToFive());
        EXPECT_EQ(search.FindNext({30, false}, false, scheduler.rows), FreeTimeAnswer::Stopped);
        EXPECT_FALSE(search.Found());
    }
    {
        // The entry fills December 27 to 30. The fifth row, December 31, has nothing booked, yet
        // it is not offered even with weekends counted, and the search ends without paging.
        const PackedDateTime start{2099, 12, 27};
        Scheduler scheduler({{start, 0, 1440, 3, 1, 0}}, 1, 5, 5, start);
        TFreeTimeSearch search(NineToFive());
        EXPECT_EQ(search.FindNext({30, false}, true, scheduler.rows), FreeTimeAnswer::NoneFound);
        EXPECT_EQ(scheduler.rows.pages, 0);
    }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(FreeTimeText, NamesTheWholeStretchItsDayAndItsStart)
{
    // The amount comes from the run in minutes and the time from the first slot: 150 is 2 hours 30
    // minutes, and slot 41 is minute 615, 10:15am. A part that is zero is left out, and one hour
    // is written in the singular.
    const struct {
        FreeStretch stretch;
        const char* expected;
    } cases[] = {
        {{0, 41, 50, 150}, "2 Hours 30 Minutes found on Mon-Jan 3 at 10:15am"},
        {{0, 41, 43, 45}, "45 Minutes found on Mon-Jan 3 at 10:15am"},
        {{0, 32, 35, 60}, "1 Hour found on Mon-Jan 3 at 8:00am"},
        {{0, 52, 56, 75}, "1 Hour 15 Minutes found on Mon-Jan 3 at 1:00pm"},
    };
    for (const auto& [stretch, expected] : cases)
        EXPECT_EQ(FreeTimeText(stretch, {1994, 1, 3}), expected);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(MeetingLength, ReadsWhatTheListOffersAndRefusesNoLength)
{
    // A number alone is not enough: zero minutes is no length, and weeks are not a unit that is
    // accepted.
    const struct {
        const char* text;
        std::optional<MeetingLength> expected;
    } cases[] = {
        {"30 Mins", MeetingLength{30, false}},
        {"1 Hour", MeetingLength{1, true}},
        {"2 Hrs", MeetingLength{2, true}},
        {"90 min", MeetingLength{90, false}},
        {"0 Mins", std::nullopt},
        {"", std::nullopt},
        {"None", std::nullopt},
        {"soon", std::nullopt},
        {"3 wk", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReadMeetingLength(text), expected) << text;
    // Text written for a length must read back as the same length, unit included.
    for (const MeetingLength length :
         {MeetingLength{15, false}, MeetingLength{1, true}, MeetingLength{2, true}})
        EXPECT_EQ(ReadMeetingLength(MeetingLengthText(length)), length);
    EXPECT_EQ(MeetingLengthText({90, false}), "90 Mins");
}

}  // namespace
}  // namespace qv
