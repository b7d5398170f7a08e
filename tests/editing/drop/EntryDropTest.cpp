/*
 * Checks what dropping an entry on a day, time slot, list or calendar does to the stored data.
 * Each test stores entries, describes the dragged one with Box(), calls DropEntryOn and reads the
 * records back. Depending on entry and target, the drop changes the entry in place, splits one
 * occurrence off a series, makes a new entry or is refused. Several tests also check that no
 * record lock stays behind, and they clear ErrorCode after a refusal so that it cannot colour the
 * next check.
 */
#include "editing/drop/EntryDrop.h"

#include "entries/save/SaveFixture.h"
#include "platform/Faults.h"
#include "storage/Error.h"

namespace qv {
namespace {

using testing::ElementsAre;

// Times are minutes since midnight, so ten o'clock is 600.
constexpr int kTen = 10 * kMinutesPerHour;

class EntryDropTest : public TSaveTest {
protected:
    /// What a pane's box holds for the entry, or for one occurrence of its series.
    static DroppedEntry Box(RecordId record, EntryType type, std::optional<int> occurrenceDay = {})
    {
        // An occurrence is named by its day and start time. The time is fixed at 10:00, so a
        // series dragged by occurrence has to be stored with atTen_.
        return {record, type, occurrenceDay.has_value(),
                occurrenceDay ? March(*occurrenceDay, kTen) : PackedDateTime{}};
    }

    // Counts what is really stored, which reveals a stray copy or a lost entry that a look at one
    // record would miss.
    std::size_t EntryCount() { return ReadAllStoredEntries(session_.engine).size(); }

    // An edit to be applied when an entry is stored. Edits are joined with +, as in atTen_ +
    // Wednesdays(5, 26).
    const EntryEdit atTen_ = On(March(19, kTen));
};

TEST_F(EntryDropTest, MovesAnEntryToTheDayAndKeepsItsTime)
{
    const AdvanceNotice none{};
    const AdvanceNotice day{1, DateUnit::Days};
    const struct {
        DropPlace place;
        AdvanceNotice notice;  ///< that the entry has afterwards
    } cases[] = {
        {DropPlace::Day, none},
        {DropPlace::Calendar, none},
        // Upcoming gives an entry without notice one day of it.
        {DropPlace::Upcoming, day},
    };
    for (const auto& [place, notice] : cases) {
        // Each case drops a new entry, so no case sees the notice or date left by another.
        const RecordId record = AddEntry(EntryType::Schedule, "Dentist", atTen_);
        ASSERT_TRUE(DropEntryOn(session_, Box(record, EntryType::Schedule), {place, March(21)}));
        const EntryHeader header = Stored(record).header;
        EXPECT_EQ(header.mainDate, March(21, kTen)) << static_cast<int>(place);
        EXPECT_EQ(header.advanceNotice, notice) << static_cast<int>(place);
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record), LockType::None);
    }
    // One entry per case means that each drop moved its entry and copied none.
    EXPECT_EQ(EntryCount(), std::size(cases));
}

TEST_F(EntryDropTest, MovesTheStartAndTheAlarmOnATimeSlot)
{
    constexpr int kTwo = 14 * kMinutesPerHour;
    // The alarm moves by as much as the start. From 600 to 840 is +240, so an alarm at 585 lands
    // on 825. From 600 to 480 is -120, which would take an alarm at 30 to -90, and it stops at 0.
    // From 600 to 720 is +120, which would take 1430 to 1550, and it stops at kEndOfDay.
    const struct {
        DropPlace place;
        int start;  ///< before the drop
        int alarm;
        int slot;  ///< where it lands
        int alarmAfter;
    } cases[] = {
        {DropPlace::TimeSlot, kTen, kTen - 15, kTwo, kTwo - 15},
        {DropPlace::SchedulerTime, kTen, kTen - 15, kTwo, kTwo - 15},
        // The alarm stays within the day.
        {DropPlace::TimeSlot, kTen, 30, 8 * kMinutesPerHour, 0},
        {DropPlace::SchedulerTime, kTen, 23 * kMinutesPerHour + 50, 12 * kMinutesPerHour, kEndOfDay},
        // Without a start time there is nothing to shift the alarm by: it does not fall to 0:00.
        {DropPlace::TimeSlot, kNoTime, 8 * kMinutesPerHour, kTwo, 8 * kMinutesPerHour},
        {DropPlace::SchedulerTime, kNoTime, 8 * kMinutesPerHour, kTwo, 8 * kMinutesPerHour},
    };
    for (const auto& [place, start, alarm, slot, alarmAfter] : cases) {
        const RecordId record =
            AddEntry(EntryType::Schedule, "Dentist", On(March(19, start)) + WithAlarm(alarm));
        const DropTarget target{place, March(20), slot, 30};
        ASSERT_TRUE(DropEntryOn(session_, Box(record, EntryType::Schedule), target));
        const EntryHeader header = Stored(record).header;
        EXPECT_EQ(header.mainDate, March(20, slot)) << start << " to " << slot;
        EXPECT_EQ(header.alarm.Minute(), alarmAfter) << start << " to " << slot;
    }
}

TEST_F(EntryDropTest, TreatsAFinishedTaskByTheDayItLandsOn)
{
    // Only the first case keeps the task finished: its main date stays March 19 and the finish
    // date becomes March 3. In the others the main date moves to the drop day and the finish date
    // is emptied.
    const struct {
        DropPlace place;
        int day;
        bool finished;
        PackedDateTime mainDate;
        PackedDateTime dateFinished;
    } cases[] = {
        // A past day of a planner only moves the date finished; a later one reopens the task.
        {DropPlace::Day, 3, true, March(19), March(3, kFinishedMinute)},
        {DropPlace::Day, 20, false, March(20), {}},
        // The calendar, To Do and Upcoming always reopen it.
        {DropPlace::Calendar, 3, false, March(3), {}},
        {DropPlace::ToDo, 3, false, March(3), {}},
        {DropPlace::Upcoming, 3, false, March(3), {}},
    };
    for (const auto& test : cases) {
        const RecordId record = AddEntry(EntryType::Task, "Report", On(March(19)));
        // The task has to be finished in the database before the drop, since an open task would
        // not show whether the drop reopens it.
        ASSERT_TRUE(ReadForChange(record).Finish());
        ASSERT_TRUE(DropEntryOn(session_, Box(record, EntryType::Task), {test.place, March(test.day)}));
        const EntryHeader header = Stored(record).header;
        EXPECT_EQ(header.IsFinished(), test.finished) << int(test.place) << " on " << test.day;
        EXPECT_EQ(header.mainDate.DateOnly(), test.mainDate) << int(test.place) << " on " << test.day;
        EXPECT_EQ(header.task.finished, test.dateFinished) << int(test.place) << " on " << test.day;
    }
}

TEST_F(EntryDropTest, FinishesOrReopensATaskOnATaskListAndRefusesAnRUrezu)
{
    const struct {
        bool finished;
        DropPlace list;
        bool finishedAfter;
    } cases[] = {
        {false, DropPlace::FinishedTasks, true},
        // Already finished: the lock that the read took goes, and nothing else happens.
        {true, DropPlace::FinishedTasks, true},
        {true, DropPlace::UnfinishedTasks, false},
    };
    for (const auto& [finished, list, finishedAfter] : cases) {
        const RecordId record = AddEntry(EntryType::Task, "Report", On(March(19)));
        if (finished) {
            ASSERT_TRUE(ReadForChange(record).Finish());
        }
        // The target day equals the task's own day, so any change comes from the list alone.
        ASSERT_TRUE(DropEntryOn(session_, Box(record, EntryType::Task), {list, March(19)}));
        const EntryHeader after = Stored(record).header;
        EXPECT_EQ(after.IsFinished(), finishedAfter) << finished;
        // The finished flag and the finish date must change together: finishing sets the date, and
        // reopening clears it.
        EXPECT_EQ(after.task.finished.IsDated(), finishedAfter) << finished;
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record), LockType::None);
    }

    // Both lists refuse this type, and the entry stays unfinished.
    const RecordId timed = AddEntry(EntryType::RUrezu, "Timed", On(March(19)));
    for (const DropPlace list : {DropPlace::FinishedTasks, DropPlace::UnfinishedTasks}) {
        EXPECT_FALSE(DropEntryOn(session_, Box(timed, EntryType::RUrezu), {list, March(19)}));
        ErrorCode = Error::None;
    }
    EXPECT_FALSE(Stored(timed).header.IsFinished());
}

TEST_F(EntryDropTest, SplitsADraggedOccurrenceOffItsSeries)
{
    // The series falls on March 5, 12, 19 and 26. Dropping the 19th on the 21st takes that day out
    // of the series and leaves a single entry on the 21st at 10:00.
    const RecordId series = AddEntry(EntryType::Schedule, "Walk", atTen_ + Wednesdays(5, 26));
    ASSERT_TRUE(DropEntryOn(session_, Box(series, EntryType::Schedule, 19), {DropPlace::Day, March(21)}));

    EXPECT_THAT(DaysOf(series), ElementsAre(5, 12, 26));
    const auto stored = ReadAllStoredEntries(session_.engine);
    ASSERT_EQ(stored.size(), 2);
    for (const auto& [record, entry] : stored) {
        if (record == series)
            continue;
        EXPECT_EQ(entry.text, "Walk");
        EXPECT_EQ(entry.header.mainDate, March(21, kTen));
        // The new entry must not inherit the repeat, or the move of one day would start a second
        // series.
        EXPECT_FALSE(entry.header.HasRepeatSlot());
    }
}

TEST_F(EntryDropTest, LeavesTheSeriesWholeAndMakesNoEntryWhenAWriteFails)
{
    const RecordId series = AddEntry(EntryType::Schedule, "Walk", atTen_ + Wednesdays(5, 26));
    MarkIndexed(series);
    // Each round lets a later write fail, beginning with the first, until a round completes the
    // drop. A failed round must restore everything, because the next one drags the same occurrence
    // of the same series again.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        InjectWriteFault(nth, WriteFault::FailOnce);
        const bool done =
            DropEntryOn(session_, Box(series, EntryType::Schedule, 19), {DropPlace::Day, March(21)});
        // Ends the fault before the checks below and tells whether it was reached. If not, the
        // drop made fewer than nth writes and must have succeeded.
        const bool struck = ClearWriteFault();
        if (!struck) {
            EXPECT_TRUE(done);
            break;
        }
        if (done)
            break;  // a flush that failed after the change was whole
        ErrorCode = Error::None;
        EXPECT_THAT(DaysOf(series), ElementsAre(5, 12, 19, 26));
        // A leftover second entry would mean that the split-off copy was written but not taken
        // back when the series could not be changed.
        EXPECT_EQ(EntryCount(), 1);
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, series), LockType::None);
    }
    // Either way out of the loop follows a completed drop, so the 19th must be gone by now.
    EXPECT_THAT(DaysOf(series), ElementsAre(5, 12, 26));
}

TEST_F(EntryDropTest, RefusesToChangeWhatTheUserMayNotModifyButStillCopiesIt)
{
    // Others may see these entries but get no right to modify them.
    const auto viewable = [](EntryBuffers& entry) { entry.header.rights.Set(Right::EveryoneViews); };
    const RecordId meeting = AddEntry(EntryType::Schedule, "Board", atTen_ + viewable);
    const RecordId series = AddEntry(EntryType::Schedule, "Walk", atTen_ + Wednesdays(5, 26) + viewable);
    const RecordId task = AddEntry(EntryType::Task, "Report", On(March(19)) + viewable);
    // From here on the drops are Bob's, so the entries have to be stored before this line.
    ASSERT_TRUE(station_.OpenAs("BOB"));

    const struct {
        DroppedEntry box;
        DropTarget target;
    } refused[] = {
        {Box(meeting, EntryType::Schedule), {DropPlace::Day, March(21)}},
        {Box(meeting, EntryType::Schedule), {DropPlace::TimeSlot, March(21), kNoon, 30}},
        {Box(series, EntryType::Schedule, 19), {DropPlace::Calendar, March(21)}},
        {Box(task, EntryType::Task), {DropPlace::UnfinishedTasks, March(19)}},
        {Box(task, EntryType::Task), {DropPlace::FinishedTasks, March(19)}},
    };
    for (const auto& [box, target] : refused) {
        EXPECT_FALSE(DropEntryOn(session_, box, target)) << static_cast<int>(target.place);
        EXPECT_EQ(ErrorCode, Error::AccessFailure);
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, box.record), LockType::None);
        // Without this, the error of one case could satisfy the check of the next.
        ErrorCode = Error::None;
    }
    EXPECT_EQ(Stored(meeting).header.mainDate, March(19, kTen));
    EXPECT_THAT(DaysOf(series), ElementsAre(5, 12, 19, 26));
    EXPECT_FALSE(Stored(task).header.IsFinished());
    // The refused drag of an occurrence must not leave a split-off entry behind either.
    EXPECT_EQ(EntryCount(), 3);

    // A meeting made from the task is Bob's own.
    ASSERT_TRUE(
        DropEntryOn(session_, Box(task, EntryType::Task), {DropPlace::TimeSlot, March(20), kNoon, 45}));
    // A task dropped on a time slot becomes a new meeting and is itself left alone, so seeing it
    // is enough.
    EXPECT_EQ(EntryCount(), 4);
}

TEST_F(EntryDropTest, GivesAMessageATaskOfItsOwnOrAMeetingAndLeavesTheMessage)
{
    const RecordId message = AddEntry(EntryType::Message, "Call Ann", SentTo({kBob}));
    // Kept to compare with the message after all the drops.
    const EntryBuffers before = Stored(message);
    // Each target has a day of its own, so the search below can only find the entry made by its
    // own case. To Do and Upcoming give the new task one day of notice, while the other targets
    // keep the message's notice.
    const struct {
        DropTarget target;
        EntryType made;
        AdvanceNotice notice;
    } cases[] = {
        {{DropPlace::ToDo, March(22)}, EntryType::Task, {1, DateUnit::Days}},
        {{DropPlace::Upcoming, March(23)}, EntryType::Task, {1, DateUnit::Days}},
        {{DropPlace::Day, March(24)}, EntryType::Task, before.header.advanceNotice},
        // The schedule makes a meeting of whatever is not a Schedule entry, a Message too.
        {{DropPlace::TimeSlot, March(25), kNoon, 30}, EntryType::Schedule, before.header.advanceNotice},
    };
    for (const auto& [target, made, notice] : cases) {
        ASSERT_TRUE(DropEntryOn(session_, Box(message, EntryType::Message), target));
        bool found = false;
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            if (entry.header.Type() == made && entry.header.advanceNotice == notice &&
                entry.header.mainDate.DateOnly() == target.day)
                found = true;
        EXPECT_TRUE(found) << static_cast<int>(target.place);
    }
    const EntryBuffers after = Stored(message);
    // An unchanged modification stamp shows more than equal fields would: the message was not even
    // saved again.
    EXPECT_EQ(after.header.modified, before.header.modified);
    EXPECT_EQ(after.header.advanceNotice, before.header.advanceNotice);
    EXPECT_EQ(after.header.Type(), EntryType::Message);
    // Unlike the other targets, the calendar makes nothing of a message and refuses it.
    EXPECT_FALSE(DropEntryOn(session_, Box(message, EntryType::Message), {DropPlace::Calendar, March(22)}));
    ErrorCode = Error::None;
}

}  // namespace
}  // namespace qv
