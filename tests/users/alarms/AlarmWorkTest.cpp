/*
 * Checks the work behind an alarm dialog without a dialog: the countdowns for snoozing by itself
 * and for repeating the sound, the answer that the state adds up to, the lines to show, and the
 * beeps in place of a sound. StartAlarmWork sets up an AlarmWork from the record and the
 * preferences, the tick functions run it forward, and AnswerOf reads the result. A tick takes 15
 * seconds off a countdown, so four make a minute.
 */
#include "users/alarms/AlarmWork.h"

#include "storage/userdef/Preferences.h"
#include "support/Sandbox.h"
#include "users/alarms/AlarmLines.h"
#include "users/alarms/AlarmSound.h"

#include <cstdlib>

namespace qv {
namespace {

using testing::ElementsAre;

/// The ticks, from the first, on which the countdown ran out.
std::vector<int> RunOutTicks(TAlarmCountdown countdown, int ticks)
{
    // The countdown is a copy, so the caller's own is not run down.
    std::vector<int> runOut;
    for (int tick = 1; tick <= ticks; ++tick)
        if (countdown.Tick())
            runOut.push_back(tick);
    return runOut;
}

TEST(AlarmCountdown, RunsOutEveryMinutesTimesFourTicksAndNeverWhenOff)
{
    // After running out, a countdown starts again by itself: one minute is 60 seconds, gone at
    // ticks 4, 8 and 12. Two minutes take 8 ticks, and their next end, at 16, lies beyond the 12
    // that are run. Zero and negative minutes mean off.
    const struct {
        int minutes;
        std::vector<int> runOut;
    } cases[] = {
        {0, {}}, {1, {4, 8, 12}}, {2, {8}}, {3, {12}}, {-1, {}},
    };
    for (const auto& [minutes, runOut] : cases)
        EXPECT_EQ(RunOutTicks(TAlarmCountdown(minutes), 12), runOut) << minutes << " minutes";

    TAlarmCountdown off(0);
    // A tick must leave the off value as it is; counting it down would turn it into some other
    // number.
    off.Tick();
    EXPECT_EQ(off.Seconds(), TAlarmCountdown::kOff);
}

TEST(AlarmCountdown, TakesIntervalsBeyondSixteenBitsOfSeconds)
{
    // 600 minutes are 36,000 seconds, which a signed 16-bit count would have taken for a negative one.
    TAlarmCountdown tenHours(600);
    EXPECT_EQ(tenHours.Seconds(), 36'000);
    EXPECT_FALSE(tenHours.Tick());
    EXPECT_EQ(tenHours.Seconds(), 35'985);
}

// Not recurring unless a pattern is given; the time and the names keep their defaults.
AlarmRecord Alarm(AlarmState state, RecurrencePattern pattern = {RecurrenceKind::None, 0, 0})
{
    AlarmRecord alarm;
    alarm.pattern = pattern;
    alarm.SetState(state);
    return alarm;
}

// Both intervals are in minutes, as the countdowns take them.
PreferencesData Preferences(int autoSnooze, int audioRepeat)
{
    PreferencesData preferences;
    preferences.autoSnoozeInterval = static_cast<std::uint16_t>(autoSnooze);
    preferences.audioRepeatInterval = static_cast<std::uint16_t>(audioRepeat);
    return preferences;
}

TEST(AlarmWork, StartsEachAlarmAfreshAndCountsDownOnlyForTheTimersChecks)
{
    AlarmWork work;
    // Left over from an alarm before. Starting the next one has to clear both, or it would be
    // answered before anybody saw it.
    work.snooze = work.disable = true;
    StartAlarmWork(work, Alarm(AlarmState::Armed), Preferences(1, 2));
    EXPECT_FALSE(work.snooze || work.disable);
    EXPECT_EQ(work.autoSnooze.Seconds(), 60);
    EXPECT_EQ(work.audioRepeat.Seconds(), 120);

    // Eight ticks are two of the one-minute intervals, yet with the countdowns off neither
    // function reports an end, and the answer stays Dismiss.
    AlarmWork notice{.countdowns = AlarmCountdowns::Off};
    StartAlarmWork(notice, Alarm(AlarmState::Urgent), Preferences(1, 1));
    for (int tick = 0; tick < 8; ++tick) {
        EXPECT_FALSE(AlarmAutoSnoozeTick(notice));
        EXPECT_FALSE(AlarmRepeatTick(notice));
    }
    EXPECT_EQ(AnswerOf(notice), AlarmAnswer::Dismiss);
}

TEST(AlarmWork, SnoozesByItselfAndThenPlaysNoMore)
{
    AlarmWork work;
    StartAlarmWork(work, Alarm(AlarmState::Armed), Preferences(1, 1));
    // Both intervals are 60 seconds and would end on tick 4. The snooze is ticked first, so the
    // repeat finds the alarm already snoozed and stays quiet.
    for (int tick = 1; tick <= 3; ++tick) {
        EXPECT_FALSE(AlarmAutoSnoozeTick(work));
        EXPECT_FALSE(AlarmRepeatTick(work));
    }
    EXPECT_TRUE(AlarmAutoSnoozeTick(work));
    EXPECT_FALSE(AlarmRepeatTick(work)) << "the dialog is closing";
    EXPECT_EQ(AnswerOf(work), AlarmAnswer::Snooze);
}

TEST(AlarmWork, DisablesOnlyARecurringAlarm)
{
    // The checkbox counts for a recurring alarm that is not urgent; in the other cases the answer
    // falls back to Dismiss.
    const RecurrencePattern daily = RecurrencePattern::Daily();
    const struct {
        AlarmRecord alarm;
        bool checked;
        AlarmAnswer answer;
    } cases[] = {
        {Alarm(AlarmState::Armed, daily), true, AlarmAnswer::Disable},
        {Alarm(AlarmState::Rearmed, daily), false, AlarmAnswer::Dismiss},
        {Alarm(AlarmState::Armed), true, AlarmAnswer::Dismiss},
        {Alarm(AlarmState::Urgent, daily), true, AlarmAnswer::Dismiss},
    };
    for (const auto& [alarm, checked, answer] : cases) {
        AlarmWork work;
        StartAlarmWork(work, alarm, Preferences(0, 0));
        SetDisable(work, checked);
        EXPECT_EQ(AnswerOf(work), answer) << static_cast<int>(alarm.State()) << " checked " << checked;
        // Snooze outranks a checked box.
        work.snooze = true;
        EXPECT_EQ(AnswerOf(work), AlarmAnswer::Snooze);
    }
}

class AlarmLinesTest : public TSandbox {
protected:
    // The options are global, so the 24-hour clock set in one test would otherwise reach the next
    // ones.
    ~AlarmLinesTest() override { gDisplayOptions = {}; }
};

TEST_F(AlarmLinesTest, SayWhenWhereAndForWhomAnAlarmRings)
{
    AlarmRecord alarm = Alarm(AlarmState::Snoozed);
    alarm.time = {2031, 3, 12, 10 * 60 + 40};
    // Snoozing has moved the alarm to 10:40, but the line has to name the 9:05 kept here.
    alarm.initialTime = {2031, 3, 12, 9 * 60 + 5};
    alarm.databaseName.AssignCut("OFFICE");
    alarm.name.AssignCut("Ann");
    alarm.SetText("Dentist\nBring the card");

    AlarmLines lines = LinesOf(alarm);
    EXPECT_EQ(lines.alarm, "Alarm at 9:05am in database OFFICE.") << "the time it was set for";
    EXPECT_EQ(lines.person, "For:  Ann");
    EXPECT_EQ(lines.text, "Dentist\nBring the card");

    gDisplayOptions.Set(DisplayOption::MilitaryTime);
    EXPECT_EQ(LinesOf(alarm).alarm, "Alarm at 09:05 in database OFFICE.");

    alarm.SetState(AlarmState::Urgent);
    lines = LinesOf(alarm);
    EXPECT_EQ(lines.alarm, "Urgent Message from database OFFICE.");
    EXPECT_EQ(lines.person, "From:  Ann");
}

TEST_F(AlarmLinesTest, NameNobodyForTheUsersOwnAlarm)
{
    for (const char* self : {"Self", "self", "SELF"}) {
        AlarmRecord alarm = Alarm(AlarmState::Armed);
        alarm.name.AssignCut(self);
        // A single blank, not an empty line, stands for nobody.
        EXPECT_EQ(LinesOf(alarm).person, " ") << self;
    }
    AlarmRecord alarm = Alarm(AlarmState::Armed);
    // Self has to be the whole name, in whatever case, and not just its beginning.
    alarm.name.AssignCut("Selfridge");
    EXPECT_EQ(LinesOf(alarm).person, "For:  Selfridge");
}

TEST_F(AlarmLinesTest, StopAtTheEndOfFieldsThatAnotherWorkstationFilled)
{
    AlarmRecord alarm = Alarm(AlarmState::Urgent);
    // Fills the fields to the last byte: 8 characters for the database, 12 for the name, 86 for
    // the text. Reading on to a terminator would run into whatever follows the field.
    alarm.databaseName.chars.fill('D');
    alarm.name.chars.fill('N');
    alarm.rotatedText.fill(0xFF);  // no terminator, rotated or not
    const AlarmLines lines = LinesOf(alarm);
    EXPECT_EQ(lines.alarm, "Urgent Message from database DDDDDDDD.");
    EXPECT_EQ(lines.person, "From:  " + std::string(12, 'N'));
    EXPECT_EQ(lines.text, std::string(86, '\xFF'));
}

TEST_F(AlarmLinesTest, AnAlarmWithoutSoundBeepsFourTimes)
{
    // No sound system can be reached through a driver that does not exist.
    ASSERT_EQ(setenv("CANBERRA_DRIVER", "none-such", 1), 0);
    EXPECT_FALSE(PlayAlarmSound());
    EXPECT_EQ(user_.beeps.size(), 4U);
    EXPECT_FALSE(PlayAlarmSound()) << "and again for a repeat";
    // The beeps are not emptied between the calls, so two times four make 8.
    EXPECT_EQ(user_.beeps.size(), 8U);
}

}  // namespace
}  // namespace qv
