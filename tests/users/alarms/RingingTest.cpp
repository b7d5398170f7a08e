/*
 * Follows an alarm from the mailbox to the desk: a tick at its time shows it, and the answer
 * decides whether the record goes, is snoozed or moves to the next occurrence of its series. The
 * timer goes by gStatusBlock.nextAlarm, which holds today's next alarm or none, and leaves the
 * mailbox alone until that is due. TickAt returns the texts shown, and the tests then look at the
 * records left for Public, the user of this database. Missed days, deleted occurrences and records
 * of other databases are tried as well.
 */
#include "entries/save/AdvanceRecurrence.h"
#include "session/OpenDatabase.h"
#include "storage/userdef/Preferences.h"
#include "support/ChildProcess.h"
#include "users/alarms/AlarmFixture.h"
#include "users/alarms/AlarmTimes.h"

#include <filesystem>

namespace qv {
namespace {

class Ringing : public TWithAlarms<TOpenDatabaseTest> {
protected:
    static std::vector<AlarmRecord> Alarms() { return AlarmsOf("Public"); }
};

TEST_F(Ringing, ShowsAnAlarmOnceWhenItsTimeHasCome)
{
    AddAlarm("Dentist", March(12, At(10)));
    AddAlarm("Train", March(13, At(7)));
    EXPECT_THAT(desk_.TickAt(March(12, At(9, 59))), IsEmpty());
    EXPECT_EQ(desk_.checks, 0) << "the timer needs no file until something is due";

    EXPECT_THAT(desk_.TickAt(March(12, At(10))), ElementsAre("Dentist"));
    EXPECT_EQ(desk_.shown.at(0).name.View(), "Self");
    // Train is in the mailbox but not for today, so it does not appear here until the date has
    // changed and the header is refreshed.
    EXPECT_EQ(gStatusBlock.nextAlarm, March(12, kNoTime));
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(13, At(7)), AlarmState::Armed)));

    SetNow(March(13));
    desk_.check.RefreshAlarmHeader();
    EXPECT_EQ(gStatusBlock.nextAlarm, March(13, At(7)));
    // A single alarm rings with no database open.
    CloseDatabase(session_);
    EXPECT_THAT(desk_.TickAt(March(13, At(7))), ElementsAre("Train"));
}

TEST_F(Ringing, DropsAnAlarmThatIsADayOld)
{
    // At 22:59 on the 13th this alarm is exactly 24 hours old and is dropped; the next one, at 23
    // hours and 59 minutes, still rings.
    AddAlarm("Too old", March(12, At(22, 59)));
    AddAlarm("Just in time", March(12, At(23)));
    EXPECT_THAT(desk_.TickAt(March(13, At(22, 59))), ElementsAre("Just in time"));
    EXPECT_THAT(Alarms(), IsEmpty());
}

TEST(SnoozeAlarm, CarriesOverMidnight)
{
    // Midnight reached exactly is written as the end of the old day, as for 23:50 + 10. Beyond it
    // the date moves on: 23:55 + 10 gives minute 5 of the next day, and 23:00 + 3000 minutes is
    // 4380 = 3 x 1440 + 60, so 1:00 three days later.
    const struct {
        PackedDateTime now;
        int minutes;
        PackedDateTime expected;
    } cases[] = {
        {March(12, 0), 0, March(12, 0)},
        {March(12, At(23, 50)), 10, March(12, kEndOfDay)},
        {March(31, At(23, 55)), 10, {2031, 4, 1, 5}},
        {March(12, At(23)), 3000, March(15, At(1))},
    };
    for (const auto& [now, minutes, expected] : cases)
        EXPECT_THAT(SnoozeAlarm({}, now, minutes), IsAlarm(expected, AlarmState::Snoozed));
}

TEST_F(Ringing, RearmsASeriesAtItsOwnTimeUntilItEnds)
{
    gPreferences.snoozeInterval = 10;
    AddAlarm("Pill", March(12, At(23, 50)), EveryDay(10, 13));
    desk_.answers = {AlarmAnswer::Snooze};
    // The answer comes five minutes after the ring, and the snooze counts from there: 23:55 + 10
    // is 0:05 on the 13th.
    desk_.whileShowing = [] { SetNow(March(12, At(23, 55))); };
    EXPECT_THAT(desk_.TickAt(March(12, At(23, 50))), ElementsAre("Pill"));
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(13, 5), AlarmState::Snoozed)));

    EXPECT_THAT(desk_.TickAt(March(13, 4)), IsEmpty());
    EXPECT_THAT(desk_.TickAt(March(13, 5)), ElementsAre("Pill"));
    // Back to the series' own 23:50, not to the snoozed 0:05. The 13th is the last day, so after
    // that ring there is nothing to rearm.
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(13, At(23, 50)), AlarmState::Rearmed)));
    EXPECT_THAT(desk_.TickAt(March(13, At(23, 50))), ElementsAre("Pill"));
    EXPECT_THAT(Alarms(), IsEmpty());
}

TEST_F(Ringing, RingsASeriesOnceWhenItsAdvanceNoticeCountsDays)
{
    const auto notice = [](DateUnit unit) -> EntryEdit {
        return [unit](EntryBuffers& entry) { entry.header.advanceNotice = {1, unit}; };
    };
    const EntryEdit monthly = [](EntryBuffers& entry) {
        entry.recurrence = {{RecurrenceKind::Monthly, 0, 20}, March(20), MaxDate};
    };
    AddAlarm("Days", March(20, At(10)), monthly + notice(DateUnit::Days));
    AddAlarm("Weeks", March(20, At(10)), monthly + notice(DateUnit::Weeks));
    EXPECT_THAT(desk_.TickAt(March(19, At(10))), IsEmpty()) << "the notice does not move the alarm";
    EXPECT_THAT(desk_.TickAt(March(20, At(10))), ElementsAre("Days", "Weeks"));
    // After the ring in March the alarm with a notice in days is gone, while the one in weeks was
    // rearmed for April.
    EXPECT_THAT(desk_.TickAt({2031, 4, 20, At(10)}), ElementsAre("Weeks"));
}

TEST_F(Ringing, DisablesASeriesOnlyWhenThatIsConfirmed)
{
    AddAlarm("Jog", March(12, At(10)), Wednesdays(12, 26));
    // Two requests to disable: No leaves the series running, from the 12th to the next Wednesday,
    // and Yes removes it.
    desk_.answers = {AlarmAnswer::Disable, AlarmAnswer::Disable};
    user_.answers = {Answer::No, Answer::Yes};
    desk_.TickAt(March(12, At(10)));
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(19, At(10)), AlarmState::Rearmed)));
    desk_.TickAt(March(19, At(10)));
    EXPECT_THAT(Alarms(), IsEmpty());
    EXPECT_THAT(user_.TakeTexts(),
                testing::AllOf(testing::SizeIs(2),
                               testing::Each("Are you sure you want to disable all future occurrences?")));
}

TEST_F(Ringing, CatchesUpAfterALongSleep)
{
    AddAlarm("Daily", March(12, At(10)), EveryDay(12, 31));
    AddAlarm("Ended", March(12, At(10)), EveryDay(12, 14));
    AddAlarm("Later", March(20, At(15)));
    // The first tick after the sleep shows nothing. It moves Daily up to 10:00 on the 20th and
    // drops Ended, whose series stopped on the 14th; the next tick, at the same time, finds Daily
    // an hour old and rings it.
    EXPECT_THAT(desk_.TickAt(March(20, At(11))), IsEmpty());
    EXPECT_THAT(desk_.TickAt(March(20, At(11))), ElementsAre("Daily"));
    EXPECT_THAT(desk_.TickAt(March(20, At(15))), ElementsAre("Later"));
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(21, At(10)), AlarmState::Rearmed)));
}

TEST_F(Ringing, PassesOverOccurrencesThatWereDeleted)
{
    const RecordId series = AddAlarm("Stand-up", March(12, At(10)), EveryDay(12, 15));
    // Ringing first rearms the alarm for the 13th, and that day is taken out of the series
    // afterwards, so the mailbox holds a time that the series no longer has. The tick on the 13th
    // then moves it to the 14th unheard.
    desk_.TickAt(March(12, At(10)));
    for (const int day : {13, 15})
        ASSERT_TRUE(session_.repeatTable.ExcludeOccurrence(ReadEntry(series).SeriesOf(), March(day)));

    EXPECT_THAT(desk_.TickAt(March(13, At(10))), IsEmpty());
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(14, At(10)), AlarmState::Armed)));
    EXPECT_THAT(desk_.TickAt(March(14, At(10))), ElementsAre("Stand-up"));
    // The 15th, the last day, is excluded as well, so the record goes without ringing.
    EXPECT_THAT(desk_.TickAt(March(15, At(10))), IsEmpty());
    EXPECT_THAT(Alarms(), IsEmpty());
}

TEST_F(Ringing, MovesOnWhenAnOccurrenceIsDeletedOrFinished)
{
    const RecordId series =
        AddEntry(EntryType::Task, "Water", On(March(12)) + WithAlarm(At(16)) + Wednesdays(12, 26));
    const RecordId single = AddEntry(EntryType::Task, "Call", On(March(12)) + WithAlarm(At(17)));
    const auto finish = [&](RecordId record) {
        TEntry entry(session_);
        ASSERT_TRUE(entry.Read(record, ReadMode::Full, LockType::Modify));
        entry.SaveOriginal();
        ASSERT_TRUE(entry.Finish());
    };

    // Finishing the single entry takes its alarm away; finishing the series moves its alarm on a
    // week, from the 12th to the 19th.
    finish(single);
    finish(series);
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(19, At(16)), AlarmState::Armed)));
    TEntry entry = ReadEntry(series);
    // Advancing past the 19th leaves the 26th, the last Wednesday, so finishing once more ends the
    // alarm.
    ASSERT_TRUE(AdvanceRecurrence(entry, March(19)));
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(26, At(16)), AlarmState::Armed)));
    finish(series);
    EXPECT_THAT(Alarms(), IsEmpty());
}

TEST_F(Ringing, ClearsAwayWhatWasMissedWhenADatabaseIsOpened)
{
    AddAlarm("Missed", March(12, At(10)));
    const RecordId series = AddAlarm("Daily", March(12, At(10)), EveryDay(12, 31));
    ASSERT_TRUE(session_.repeatTable.ExcludeOccurrence(ReadEntry(series).SeriesOf(), March(17)));
    AddAlarm("Last night", March(16, At(22)));
    // From here on records bear another database's id, so opening this one has to go by the
    // pattern in the record and not by its own entries.
    ++session_.header.databaseId;
    AddAlarm("Elsewhere", March(12, At(10)), Wednesdays(12, 26));
    AddAlarm("Ended elsewhere", March(12, At(10)), EveryDay(12, 14));

    // At 8:00 on the 17th Missed is too old and goes. Daily would be due that day, but the 17th is
    // excluded, so it waits for the 18th. Last night is ten hours old and may still ring.
    // Elsewhere moves to Wednesday the 19th, and the series that ended on the 14th is dropped.
    SetNow(March(17, At(8)));
    ASSERT_TRUE(station_.OpenAs("Public"));
    EXPECT_THAT(Alarms(), ElementsAre(IsAlarm(March(18, At(10)), AlarmState::Armed),
                                      IsAlarm(March(16, At(22)), AlarmState::Armed),
                                      IsAlarm(March(19, At(10)), AlarmState::Rearmed)));
    // The earliest of the three, though already past, so that it still rings.
    EXPECT_EQ(gStatusBlock.nextAlarm, March(16, At(22)));
}

TEST_F(Ringing, IsNotSilencedByAMissedAlarmWhoseEntryCannotBeRead)
{
    AddAlarm("Damaged", March(12, At(10)), EveryDay(12, 31));
    AddAlarm("Sound", March(20, At(15)));
    // Behind the 16-byte header, the entry's number lies 16 bytes into the record. Overwriting it
    // puts the entry out of reach and leaves the rest of the record as it was.
    constexpr std::size_t kFirstEntryNumber = 16 + 16;
    PatchFile(MailboxFile("Public"), kFirstEntryNumber, {0xFF, 0xFF});

    SetNow(March(20, At(8)));
    desk_.mailboxes.RebuildUserAlarms();
    // Damaged keeps its time on the 12th, yet that old time must not become the next alarm and
    // hide the one at 15:00.
    EXPECT_THAT(Alarms().at(0), IsAlarm(March(12, At(10)), AlarmState::Armed));
    EXPECT_EQ(gStatusBlock.nextAlarm, March(20, At(15)));
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(Ringing, LetsOthersPostButLeaveAloneTheAlarmOnShow)
{
    const RecordId onShow = AddAlarm("On show", March(12, At(10)), EveryDay(12, 31));
    desk_.whileShowing = [&] {
        // A second check while an alarm is on show must not bring it up again.
        desk_.check.CheckAlarms();
        TChildProcess other([&] {
            // The service is out while the child opens the database, so that opening does not go
            // through these mailboxes, and back before the child removes and posts.
            gDatabase.services.alarms = nullptr;
            const bool isOpen = station_.OpenAs("Public");
            gDatabase.services.alarms = &desk_.mailboxes;
            return isOpen && RemoveEntry(onShow) && AddAlarm("Meanwhile", March(12, At(11)));
        });
        EXPECT_TRUE(other.Succeeds());
    };
    EXPECT_THAT(desk_.TickAt(March(12, At(10))), ElementsAre("On show"));
    // The other station removed the entry but left the record on show in place; with Meanwhile
    // that makes two. On the 13th the rearmed record finds its entry gone and is dropped.
    EXPECT_EQ(Alarms().size(), 2U);
    EXPECT_THAT(desk_.TickAt(March(12, At(11))), ElementsAre("Meanwhile"));
    EXPECT_THAT(desk_.TickAt(March(13, At(10))), IsEmpty()) << "its entry is gone";
    EXPECT_THAT(Alarms(), IsEmpty());
}

TEST_F(Ringing, HasNoAlarmTodayWithoutAMailbox)
{
    AddAlarm("Lost", March(12, At(10)));
    // With a folder in place of the mailbox nothing can be read, so the alarm noted for 10:00 is
    // given up and the status shows none for today.
    std::filesystem::remove(MailboxFile("Public"));
    std::filesystem::create_directory(MailboxFile("Public"));
    EXPECT_THAT(desk_.TickAt(March(12, At(10))), IsEmpty());
    EXPECT_EQ(gStatusBlock.nextAlarm, March(12, kNoTime));
}

}  // namespace
}  // namespace qv
