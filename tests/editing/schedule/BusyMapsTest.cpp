/*
 * Checks the quarter-hour maps of busy time, clashes and their union that TBusyMaps gathers from a
 * diary. A TDiarySource plays the diary, and ExpectMatchesDiary compares the maps with a plain
 * count made by Bookings. The tests share one order of calls: Reset sets rows and people,
 * SetFirstDay places them, and Gather fills them or scrolls. Smaller tests fix the slot
 * arithmetic, the choice of people and the matching of assignees.
 */
#include "editing/schedule/BusyMaps.h"

#include "BusyModel.h"

#include <gtest/gtest.h>

#include <random>

namespace qv {
namespace {

using test::Appointment;
using test::Bookings;
using test::SharedPeople;
using test::TDiarySource;

constexpr PackedDateTime kMonday{1994, 1, 3};

// The day comes in by value, so DateAdd changes a copy and the caller's date stays as it was.
PackedDateTime DayAfter(PackedDateTime day, int days)
{
    DateAdd(day, days, DateUnit::Days);
    return day;
}

std::vector<int> SetSlots(const TDayMap& map)
{
    std::vector<int> slots;
    for (int slot = 0; slot < kSlotsPerDay; ++slot)
        if (map.IsSet(slot))
            slots.push_back(slot);
    return slots;
}

// Each person's busy and clash maps, and each day's union, against counting minutes of the diary.
void ExpectMatchesDiary(const TBusyMaps& maps, const std::vector<Appointment>& diary)
{
    for (int row = 0; row < maps.DayRows(); ++row) {
        const PackedDateTime date = DayAfter(maps.FirstDay(), row);
        // The union counts included people only, while the busy and clash maps are compared for
        // excluded people too.
        std::array<bool, 96> any{};
        for (int person = 0; person < maps.PersonCount(); ++person) {
            const auto bookings = Bookings(diary, maps.People()[static_cast<std::size_t>(person)].item, date);
            for (int slot = 0; slot < kSlotsPerDay; ++slot) {
                // The count is of appointments touching the quarter-hour, not of minutes shared:
                // 9:00 to 9:05 and 9:10 to 9:15 both touch slot 36, which makes a clash.
                const int n = bookings[static_cast<std::size_t>(slot)];
                ASSERT_EQ(maps.Busy(person, row).IsSet(slot), n >= 1)
                    << "person " << person << " row " << row << " slot " << slot;
                ASSERT_EQ(maps.Clash(person, row).IsSet(slot), n >= 2)
                    << "person " << person << " row " << row << " slot " << slot;
                if (maps.People()[static_cast<std::size_t>(person)].included && n >= 1)
                    any[static_cast<std::size_t>(slot)] = true;
            }
        }
        for (int slot = 0; slot < kSlotsPerDay; ++slot)
            ASSERT_EQ(maps.Union(row).IsSet(slot), any[static_cast<std::size_t>(slot)])
                << "row " << row << " slot " << slot;
    }
}

std::vector<Appointment> RandomDiary(std::mt19937& random, int days, int people, int count)
{
    // Days run from two before the first row to past the last, so some entries lie outside the
    // rows at first or reach in from earlier days. The mask starts at 1, so an appointment has at
    // least one person; with 3 people it runs from 1 to 7.
    std::uniform_int_distribution<int> day(-2, days + 1), minute(0, 1439), length(0, 240),
        who(1, (1 << people) - 1), kind(0, 19);
    std::vector<Appointment> diary;
    for (int id = 0; id < count; ++id) {
        // Braces evaluate their values from left to right, which fixes the order of the random
        // draws.
        Appointment a{DayAfter(kMonday, day(random)),
                      minute(random),
                      length(random),
                      0,
                      static_cast<std::uint32_t>(who(random)),
                      id};
        switch (kind(random)) {
        case 0:
            // The remainder can be negative, from -2 to 2, so the offset comes out between 1 and 5
            // and the entry does span days.
            a.lastDayOffset = 1 + day(random) % 3 + 2;
            break;  // over several days
        case 1:
            a.start = 2047;
            break;  // no time of day
        case 2:
            a.duration = 0;
            break;
        case 3:
            a.start = 0;
            a.duration = 0;
            break;
        default:
            break;
        }
        diary.push_back(a);
    }
    return diary;
}

// Spans are half-open, with the start rounded down and the end rounded up to a quarter-hour. From
// 9:05 for 15 minutes is minute 545 to 560, which gives slots 36 and 37, written {36, 38}. A
// multi-day entry takes all 96 slots whatever its start.
TEST(EntrySlots, TakesTheQuarterHoursItsTimeTouches)
{
    const struct {
        int start, duration;
        bool multiDay;
        SlotSpan expected;
    } cases[] = {
        {9 * 60, 60, false, {36, 40}},
        {9 * 60 + 5, 15, false, {36, 38}},
        {9 * 60, 0, false, {36, 37}},
        {0, 0, false, {0, 0}},  // midnight without length is where untimed entries sit
        {0, 1, false, {0, 1}},
        {23 * 60 + 50, 60, false, {95, 96}},  // never past the day
        {2047, 30, false, {0, 0}},
        {2047, 0, true, {0, 96}},
        {600, 0, true, {0, 96}},
    };
    for (const auto& [start, duration, multiDay, expected] : cases)
        EXPECT_EQ(EntrySlots(start, duration, multiDay), expected) << start << " + " << duration;
}

TEST(BusyMaps, AgreeWithAMinuteByMinuteCountOfRandomDiaries)
{
    std::mt19937 random(8130);
    for (int round = 0; round < 40; ++round) {
        // Rounds go through 1 to 13 people, so both a single person and a larger group are
        // covered.
        const int people = 1 + round % 13;
        TDiarySource source;
        source.appointments = RandomDiary(random, 7, people, 60);
        TBusyMaps maps;
        maps.Reset(7, SharedPeople(people));
        maps.SetFirstDay(kMonday);
        ASSERT_TRUE(maps.Gather(RefreshMode::AllRows, 7, source));
        ExpectMatchesDiary(maps, source.appointments);

        // Scrolling and paging either way must land on the same maps as gathering afresh.
        for (const RefreshMode mode : {RefreshMode::DayLater, RefreshMode::DayLater, RefreshMode::DayEarlier,
                                       RefreshMode::NextPage, RefreshMode::PreviousPage}) {
            // SeekDay leaves out entries once dropped. Clearing the set lets each gathering meet
            // the untimed ones again; the expected maps don't change, as such entries fill no
            // minutes.
            source.dropped.clear();
            ASSERT_TRUE(maps.Gather(mode, 6, source));
            ExpectMatchesDiary(maps, source.appointments);
        }
        // Leaving out one person must alter the unions without a new gathering, while that
        // person's own busy and clash maps still match the diary.
        maps.Include(round % people, false);
        ExpectMatchesDiary(maps, source.appointments);
    }
}

TEST(BusyMaps, OneDayScrollGathersOnlyTheNewRow)
{
    TDiarySource source;
    source.appointments = {{kMonday, 600, 60, 0, 1, 0}, {DayAfter(kMonday, 5), 480, 30, 0, 1, 1}};
    TBusyMaps maps;
    maps.Reset(5, SharedPeople(1));
    maps.SetFirstDay(kMonday);
    ASSERT_TRUE(maps.Gather(RefreshMode::AllRows, 5, source));
    EXPECT_EQ(source.seeks, 5);

    // The count starts again so that it shows the scroll alone: four of the five rows are kept and
    // one day is read.
    source.seeks = 0;
    ASSERT_TRUE(maps.Gather(RefreshMode::DayLater, 5, source));
    EXPECT_EQ(source.seeks, 1);
    EXPECT_EQ(maps.FirstDay(), DayAfter(kMonday, 1));
    // The last row is now five days after Monday, where 480 minutes is slot 32 and half an hour
    // fills two slots.
    EXPECT_EQ(SetSlots(maps.Busy(0, 4)), (std::vector<int>{32, 33}));
    EXPECT_TRUE(maps.Union(0).IsEmpty());  // Monday's hour has left the rows
}

// A gathering stopped for a waiting scroll leaves rows that belong to no date; the day scroll after it must
// not carry them to other dates.
TEST(BusyMaps, AfterAStoppedGatheringTheNextComputesEveryRow)
{
    TDiarySource source;
    // Each day has its hour at a different time, so a row carried over to a wrong date would show
    // up in the comparison.
    for (int day = 0; day < 6; ++day)
        source.appointments.push_back({DayAfter(kMonday, day), 60 * (8 + day), 60, 0, 1, day});
    TBusyMaps maps;
    maps.Reset(5, SharedPeople(1));
    maps.SetFirstDay(kMonday);
    // The source yields once, after two days, and then resets itself, so the later gatherings run
    // to their end. The stopped Gather still returns true; IsComplete is what tells that rows are
    // lacking.
    source.yieldAfter = 2;
    ASSERT_TRUE(maps.Gather(RefreshMode::AllRows, 5, source));
    EXPECT_FALSE(maps.IsComplete());
    EXPECT_EQ(source.seeks, 2);

    source.seeks = 0;
    for (const RefreshMode mode : {RefreshMode::DayLater, RefreshMode::DayEarlier}) {
        ASSERT_TRUE(maps.Gather(mode, 5, source));
        EXPECT_TRUE(maps.IsComplete());
        ExpectMatchesDiary(maps, source.appointments);
    }
    // The first scroll had to read all five rows, since none could be kept; the second kept four
    // and read one.
    EXPECT_EQ(source.seeks, 5 + 1);
}

TEST(BusyMaps, UntimedEntriesTakeNoTimeAndLeaveTheRun)
{
    TDiarySource source;
    // Both entries fill no slot, but only the one without a time of day, id 7, is dropped. The one
    // at midnight without length stays in the diary.
    source.appointments = {{kMonday, 2047, 0, 0, 1, 7}, {kMonday, 0, 0, 0, 1, 8}};
    TBusyMaps maps;
    maps.Reset(3, SharedPeople(1));
    maps.SetFirstDay(kMonday);
    ASSERT_TRUE(maps.Gather(RefreshMode::AllRows, 3, source));
    EXPECT_TRUE(maps.Union(0).IsEmpty());
    EXPECT_EQ(source.dropped, (std::set<int>{7}));
}

TEST(BusyMaps, ExcludedPeopleLeaveTheUnionUntilTheRowsAreRebuilt)
{
    TDiarySource source;
    // The last number but one is a bit mask of people: 0b01 is person 0 and 0b10 is person 1.
    source.appointments = {{kMonday, 540, 30, 0, 0b01, 0}, {kMonday, 600, 15, 0, 0b10, 1}};
    TBusyMaps maps;
    maps.Reset(1, SharedPeople(2));
    maps.SetFirstDay(kMonday);
    ASSERT_TRUE(maps.Gather(RefreshMode::AllRows, 1, source));
    EXPECT_EQ(SetSlots(maps.Union(0)), (std::vector<int>{36, 37, 40}));

    // No Gather follows, so Include itself has to bring the union up to date from the people's
    // maps.
    maps.Include(1, false);
    EXPECT_EQ(SetSlots(maps.Union(0)), (std::vector<int>{36, 37}));
    EXPECT_EQ(SetSlots(maps.Busy(1, 0)), (std::vector<int>{40}));  // still shown on the person's own row

    maps.Reset(2, SharedPeople(2));  // a resize, a font change or an assignee search
    // Reset takes the new list with its own flags, and SharedPeople marks everyone included, so an
    // exclusion doesn't outlive it.
    EXPECT_TRUE(maps.People()[1].included);
}

TEST(BusyMaps, ReadsOutsideTheRowsAndPeopleAnswerFree)
{
    TBusyMaps maps;
    // Asking for no rows still gives one, so row 0 exists even when there are no people.
    maps.Reset(0, {});
    EXPECT_EQ(maps.DayRows(), 1);
    EXPECT_TRUE(maps.Busy(0, 0).IsEmpty());
    EXPECT_TRUE(maps.Clash(-1, 0).IsEmpty());
    EXPECT_TRUE(maps.Union(1).IsEmpty());
    maps.Include(3, false);  // no such person: nothing happens

    TDayMap map;
    // Slots run from 0 to 95; setting one outside that range is ignored and reading one gives
    // false.
    map.Set(96);
    map.Set(-1);
    EXPECT_TRUE(map.IsEmpty());
    map.Set(95);
    EXPECT_TRUE(map.IsSet(95));
    EXPECT_FALSE(map.IsSet(96));
}

TEST(BusyMaps, APageIsAtLeastOneDay)
{
    TDiarySource source;
    TBusyMaps maps;
    maps.Reset(1, SharedPeople(1));
    maps.SetFirstDay(kMonday);
    // With no whole row shown the page still moves one day; a step of zero would leave a search
    // that pages onward on the same dates for good.
    ASSERT_TRUE(maps.Gather(RefreshMode::NextPage, 0, source));
    EXPECT_EQ(maps.FirstDay(), DayAfter(kMonday, 1));
    ASSERT_TRUE(maps.Gather(RefreshMode::PreviousPage, 0, source));
    EXPECT_EQ(maps.FirstDay(), kMonday);
}

TEST(ChoosePeople, TakesSharedNamesThenPersonalOnesInDisplayOrder)
{
    AssigneeSet selected, existing;
    for (const int item : {0, 1, 2, 5})
        existing.sharedNames.Add(item);
    for (const int item : {0, 3})
        existing.personalNames.Add(item);
    selected.sharedNames.Add(2);
    selected.sharedNames.Add(5);
    selected.personalNames.Add(3);
    const int sharedOrder[] = {5, 0, 2, 1};
    const int personalOrder[] = {3, 0};

    using P = PersonRow;
    constexpr auto S = WhoCatKind::SharedAssigneeNames;
    constexpr auto M = WhoCatKind::PersonalAssigneeNames;
    // The display order decides the sequence and the selection only filters it: of 5, 0, 2, 1 the
    // selected 5 and 2 remain. With the flag set the choice is turned round to the existing names
    // not selected, 0 and 1.
    EXPECT_EQ(ChoosePeople(selected, false, existing, sharedOrder, personalOrder),
              (std::vector<P>{{S, 5, true}, {S, 2, true}, {M, 3, true}}));
    EXPECT_EQ(ChoosePeople(selected, true, existing, sharedOrder, personalOrder),
              (std::vector<P>{{S, 0, true}, {S, 1, true}, {M, 0, true}}));
}

TEST(AssigneesConcern, NamesCountByThemselvesOrThroughTheirGroups)
{
    const PersonRow shared{WhoCatKind::SharedAssigneeNames, 4, true};
    const PersonRow personal{WhoCatKind::PersonalAssigneeNames, 2, true};
    AssigneeSet groupsOfShared, groupsOfPersonal;
    groupsOfShared.sharedGroups.Add(3);
    groupsOfPersonal.personalGroups.Add(1);

    AssigneeSet byName, byGroup, other;
    byName.sharedNames.Add(4);
    byName.personalNames.Add(2);
    byGroup.sharedGroups.Add(3);
    byGroup.personalGroups.Add(1);
    other.sharedNames.Add(5);
    other.sharedGroups.Add(2);
    other.personalNames.Add(1);

    // The cases hold references, not copies, because the loop below tells the two people apart by
    // address.
    const struct {
        const PersonRow& person;
        const AssigneeSet& assignees;
        bool own;
        bool expected;
    } cases[] = {
        {shared, byName, false, true},    {shared, byGroup, false, true},  {shared, other, true, false},
        {personal, byName, true, true},   {personal, byGroup, true, true}, {personal, other, true, false},
        {personal, byName, false, false},  // another member's personal names are not this user's people
    };
    for (const auto& [person, assignees, own, expected] : cases) {
        // Each person is checked with the groups that person belongs to. The own flag matters for
        // personal names only: the shared person matches with it false.
        const AssigneeSet& groups = &person == &shared ? groupsOfShared : groupsOfPersonal;
        EXPECT_EQ(AssigneesConcern(person, assignees, own, groups), expected);
    }
}

}  // namespace
}  // namespace qv
