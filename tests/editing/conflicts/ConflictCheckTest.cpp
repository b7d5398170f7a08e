/*
 * Checks which stored schedule entries FindConflicts reports for a given entry, which entries
 * WantsConflictCheck lets through, and how WidenedAssignees and CommonAssignees count groups.
 * Edits from For, At, Weekly and Days are joined with + and change an entry's buffers, either on
 * the way into the database through AddEntry or directly on an unsaved entry. The fixture stores
 * nine entries around Thursday 20 March before each of its tests, which then compare the returned
 * records with them. The clock gNow and gDisplayOptions are globals that steer the results, so
 * they are set before any check runs.
 */
#include "editing/conflicts/ConflictCheck.h"

#include "editing/conflicts/ConflictRows.h"
#include "entries/Now.h"
#include "entries/people/WhoCatLists.h"
#include "storage/LockTable.h"
#include "storage/Scoped.h"
#include "storage/userdef/Preferences.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int kNine = 9 * kMinutesPerHour;
// One bit for each weekday, so that a single mask can name several days.
constexpr int kThursday = 0x10, kFriday = 0x20;

EntryEdit For(MemberNumber member)
{
    // Emptying the set first matters: a new entry already holds its creator, and with Add alone it
    // would stay Ann's as well and share her with others.
    return [=](EntryBuffers& entry) {
        entry.whoCat.items.assignees = {};
        entry.whoCat.items.assignees.sharedNames.Add(member);
    };
}

/// A new entry's assignee is its creator, Ann, unless For names another. `minutes` 0 gives no end.
EntryEdit At(PackedDateTime day, int start, int minutes)
{
    // Touches date and end only, so a recurrence or assignee from another edit in the sum
    // survives. March(20), kNine and 60 give 9:00 to 10:00 on the 20th.
    return [=](EntryBuffers& entry) {
        entry.header.mainDate = day.WithMinute(start);
        entry.header.schedule.end = minutes == 0 ? ScheduleFields::kNoEnd : ScheduleFields::EndAfter(minutes);
    };
}

EntryEdit Weekly(int mask, int firstDay, int lastDay)
{
    // Sets no time of day; that comes from the At it is joined with. A Thursday mask with 6 and 27
    // covers 6, 13, 20 and 27 March.
    return [=](EntryBuffers& entry) {
        entry.recurrence = {{RecurrenceKind::Weekly, 0, mask}, March(firstDay), March(lastDay)};
    };
}

EntryEdit Days(int firstDay, int lastDay)
{
    return [=](EntryBuffers& entry) {
        entry.header.mainDate = March(firstDay, kNoTime);
        // Without a time the end field holds twice the number of days, first and last both
        // counted: days 19 to 21 store 2 * 3 = 6.
        entry.header.schedule.end = static_cast<std::uint16_t>(2 * (lastDay - firstDay + 1));
        entry.recurrence = {RecurrencePattern::Daily(), March(firstDay), March(lastDay)};
    };
}

// Each stored entry differs from the 9:00 to 10:00 appointment on the 20th in one respect (time,
// person, day or recurrence), so a wrong result points at the rule that failed.
class ConflictCheckTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        // Decides which occurrences of a series count as past: 6 March is over, while 13, 20 and
        // 27 March are still to come.
        gNow = kTestNow;  // Wednesday 12 March, 9:00
        gDisplayOptions.Set(DisplayOption::FindConflicts, true);

        // Thursday 20 March, around nine, for Bob unless said otherwise.
        sameStart_ = Add(At(March(20), kNine, 60) + For(kBob));
        // 9:58 is the latest start that still meets an entry from 9:00 to 10:00; the next entry,
        // at 9:59, falls on the minute left free.
        beforeLastMinute_ = Add(At(March(20), kNine + 58, 0) + For(kBob));
        lastMinute_ = Add(At(March(20), kNine + 59, 30) + For(kBob));
        someoneElse_ = Add(At(March(20), kNine + 30, 30) + For(kCy));
        nextDay_ = Add(At(March(21), kNine + 30, 30) + For(kBob));
        threeDays_ = Add(Days(19, 21) + For(kBob));
        // Starts on 6 March, yet has to be found through its occurrence on the 20th at 9:30.
        thursdays_ = Add(At(March(6), kNine + 30, 30) + Weekly(kThursday, 6, 27) + For(kBob));
        fridays_ = Add(At(March(7), kNine + 30, 30) + Weekly(kFriday, 7, 28) + For(kBob));
        // Lies on a Thursday that a series from 6 March also covers, but before today, so that
        // series must not report it.
        lastWeek_ = Add(At(March(6), kNine, 60) + For(kBob));
    }

    // Runs after each test of the fixture: a record lock left behind by storing, reading or
    // checking fails the test.
    void TearDown() override { EXPECT_THAT(gLockTable.Records(), IsEmpty()); }

    RecordId Add(const EntryEdit& edit)
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        const RecordId record = AddEntry(EntryType::Schedule, "x", edit);
        EXPECT_NE(record, 0);
        return record;
    }

    std::vector<RecordId> Conflicts(const EntryEdit& edit)
    {
        // This entry is never stored, so it has no record of its own that the search could return.
        TEntry entry(session_);
        entry.InitNew(EntryType::Schedule);
        edit(entry.buffers);
        return Conflicts(entry);
    }

    std::vector<RecordId> Conflicts(TEntry& entry)
    {
        // A failed search is told apart from one without conflicts: it becomes an empty list here,
        // but the expectation has already failed the test, so IsEmpty cannot hide it.
        const auto found = FindConflicts(entry);
        EXPECT_TRUE(found);
        return found.value_or(std::vector<RecordId>{});
    }

    // Built from the current value, so it changes nothing at first; it exists to bring the options
    // back once SetUp and the tests have altered them.
    TScopedValue<Flags<DisplayOption>> options_{gDisplayOptions, gDisplayOptions};
    RecordId sameStart_ = 0, beforeLastMinute_ = 0, lastMinute_ = 0, someoneElse_ = 0, nextDay_ = 0;
    RecordId threeDays_ = 0, thursdays_ = 0, fridays_ = 0, lastWeek_ = 0;
};

TEST_F(ConflictCheckTest, AnEntryOfOneDayMeetsWhatOverlapsItsTime)
{
    // Left out are the 9:59 entry, Cy's, those of the 21st and the one of 6 March.
    EXPECT_THAT(Conflicts(At(March(20), kNine, 60) + For(kBob)),
                UnorderedElementsAre(sameStart_, beforeLastMinute_, threeDays_, thursdays_));

    // Without a time it collides only with what spans its day.
    EXPECT_THAT(Conflicts([](EntryBuffers& e) {
                    // Even the Thursday series is not met here, since its occurrence on the 20th
                    // has a time.
                    e.header.mainDate = March(20, kNoTime);
                    e.header.schedule.end = 0;
                    For(kBob)(e);
                }),
                ElementsAre(threeDays_));

    // Nobody shared, nothing found; an entry of nobody shares no one.
    EXPECT_THAT(Conflicts(At(March(20), kNine, 60)), IsEmpty());
    EXPECT_THAT(Conflicts(At(March(20), kNine, 60) + For(kAnn)), IsEmpty());
    // With the assignees emptied, not even the creator is left to be shared.
    EXPECT_THAT(Conflicts(At(March(20), kNine, 60) + [](EntryBuffers& e) { e.whoCat.items.assignees = {}; }),
                IsEmpty());
}

TEST_F(ConflictCheckTest, ASeriesMeetsWhatItsPatternMayReachFromTodayOn)
{
    // Thursdays from a week ago: the one of last week is past, the Friday series never meets it.
    EXPECT_THAT(Conflicts(At(March(6), kNine, 60) + Weekly(kThursday, 6, 27) + For(kBob)),
                UnorderedElementsAre(sameStart_, beforeLastMinute_, threeDays_, thursdays_));

    // Several days without a time: every timed entry of those days, and the series within them.
    EXPECT_THAT(Conflicts(Days(20, 21) + For(kBob)),
                UnorderedElementsAre(sameStart_, beforeLastMinute_, lastMinute_, nextDay_, threeDays_,
                                     thursdays_, fridays_));
}

TEST_F(ConflictCheckTest, TheEntryNeverMeetsItself)
{
    // One single entry, one weekly series and one of several days, since each kind is matched by
    // its dates in its own way.
    for (const RecordId record : {sameStart_, thursdays_, threeDays_}) {
        TEntry entry = ReadEntry(record);
        const std::vector<RecordId> found = Conflicts(entry);
        EXPECT_THAT(found, testing::Not(testing::Contains(record))) << record;
        // Guards against an empty result, which would satisfy the line above without proving
        // anything.
        EXPECT_FALSE(found.empty()) << record;
    }
}

TEST_F(ConflictCheckTest, AnOccurrenceBeingSplitOffDoesNotMeetItsSeries)
{
    TEntry occurrence = ReadEntry(thursdays_);
    // From here on the entry no longer counts as the series' record, so the search cannot
    // recognise the series as the entry itself. The caller has to name it in the second argument;
    // the last expectation shows that it is found otherwise.
    occurrence.DetachFromRecord();
    occurrence.buffers.recurrence = {};
    occurrence.Header().mainDate = March(20, kNine + 30);
    EXPECT_THAT(FindConflicts(occurrence, thursdays_).value(), testing::Not(testing::Contains(thursdays_)));
    EXPECT_THAT(FindConflicts(occurrence).value(), testing::Contains(thursdays_));
}

TEST_F(ConflictCheckTest, OnlyTimedOrMultiDayScheduleEntriesAreChecked)
{
    // A day without a time is not checked, several days without one are, and a task is not, even
    // at nine.
    const struct {
        EntryType type;
        EntryEdit edit;
        bool wanted;
    } cases[] = {
        {EntryType::Schedule, At(March(20), kNine, 60), true},
        {EntryType::Schedule, At(March(20), kNoTime, 0), false},
        {EntryType::Schedule, Days(20, 22), true},
        {EntryType::Task, On(March(20, kNine)), false},
    };
    for (const auto& [type, edit, wanted] : cases) {
        TEntry entry(session_);
        entry.InitNew(type);
        edit(entry.buffers);
        EXPECT_EQ(WantsConflictCheck(entry), wanted);
        // With the option off the answer is no even for the cases wanted above; it is turned on
        // again for the next round.
        gDisplayOptions.Set(DisplayOption::FindConflicts, false);
        EXPECT_FALSE(WantsConflictCheck(entry));
        gDisplayOptions.Set(DisplayOption::FindConflicts, true);
    }
}

using ConflictCheckAloneTest = TOpenDatabaseTest;

TEST_F(ConflictCheckAloneTest, TheOnlyUsersOwnAppointmentsMeet)
{
    // Whoever works alone assigns everything to herself, as a new entry does unless she says otherwise.
    const TScopedValue<PackedDateTime> now{gNow, kTestNow};
    const TScopedValue<Flags<DisplayOption>> options{gDisplayOptions, DisplayOption::FindConflicts};
    const RecordId dentist = AddEntry(EntryType::Schedule, "dentist", At(March(20), kNine, 60));
    ASSERT_NE(dentist, 0);

    TEntry entry(session_);
    entry.InitNew(EntryType::Schedule);
    // No For here: both entries keep the default assignee, and that shared person is what lets
    // 9:30 meet the dentist's 9:00 to 10:00.
    At(March(20), kNine + 30, 30)(entry.buffers);
    EXPECT_TRUE(WantsConflictCheck(entry));
    EXPECT_THAT(FindConflicts(entry).value(), ElementsAre(dentist));
}

TEST(ConflictAssignees, GroupsCountOneStepDeep)
{
    // Sales holds Bob and Cy; Bob's own group Lunch holds only him.
    constexpr int kBob = 3, kCy = 4, kSales = 1, kLunch = 2;
    TWhoCatLists lists;
    WhoCatList& names = lists[WhoCatKind::SharedAssigneeNames];
    WhoCatList& groups = lists[WhoCatKind::SharedAssigneeGroups];
    names.Add(kBob, "BOB");
    names.Add(kCy, "CY");
    groups.Add(kSales, "SALES");
    groups.Add(kLunch, "LUNCH");
    for (const auto& [name, group] :
         {std::pair{kBob, kSales}, std::pair{kCy, kSales}, std::pair{kBob, kLunch}}) {
        // Membership is entered from both sides, in the name's row and in the group's, because
        // widening goes from names to groups as well as from groups to names.
        names.SetInRow(name, group, true);
        groups.SetInRow(group, name, true);
    }

    AssigneeSet bob;
    bob.sharedNames.Add(kBob);
    // Bob brings in Sales and Lunch. Going one step further would add Cy, who is in Sales, and
    // make Bob's entries collide with hers.
    const AssigneeSet fromName = WidenedAssignees(lists, bob);
    EXPECT_THAT(fromName.sharedNames.Elements(), ElementsAre(kBob)) << "the groups bring no further names";
    EXPECT_THAT(fromName.sharedGroups.Elements(), ElementsAre(kSales, kLunch));

    AssigneeSet sales;
    sales.sharedGroups.Add(kSales);
    // The other direction: Sales brings in Bob and Cy, but not Lunch, although Bob belongs to it.
    const AssigneeSet fromGroup = WidenedAssignees(lists, sales);
    EXPECT_THAT(fromGroup.sharedNames.Elements(), ElementsAre(kBob, kCy));
    EXPECT_THAT(fromGroup.sharedGroups.Elements(), ElementsAre(kSales))
        << "the names bring no further groups";

    // Shown in the list: what both share once groups count as their names, and then only the shared names.
    AssigneeSet cyAndMine;
    cyAndMine.sharedNames.Add(kCy);
    // Element 0 is a real member, not a mark for nobody.
    cyAndMine.personalNames.Add(0);
    AssigneeSet mine;
    mine.personalNames.Add(0);
    // Sales stands for Bob and Cy, and of these only Cy is also in the other set.
    EXPECT_THAT(CommonAssignees(lists, sales, cyAndMine).sharedNames.Elements(), ElementsAre(kCy));
    EXPECT_TRUE(CommonAssignees(lists, sales, cyAndMine).personalNames.IsEmpty());
    EXPECT_THAT(CommonAssignees(lists, mine, cyAndMine).personalNames.Elements(), ElementsAre(0));
}

}  // namespace
}  // namespace qv
