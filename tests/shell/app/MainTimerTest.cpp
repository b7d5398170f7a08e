/*
 * Drives the main timer through midnight, modal dialogs and alarms, and counts the signals and
 * alarm checks that come out. Most tests set the clock and the global status, then call Tick by
 * hand, so each step is exact; two others start a timer of 5 milliseconds to see that it runs on
 * inside a nested event loop. The timer works on shared globals: the current time, the time of the
 * next alarm and the flag that alarms are busy. These must be set before the tick that is to see
 * them.
 */
#include "shell/app/MainTimer.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "platform/Clock.h"
#include "support/OpenDatabase.h"
#include "users/StatusBlock.h"
#include "users/alarms/AlarmFixture.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace qv {
namespace {

class TMainTimerTest : public TOpenDatabaseTest {
protected:
    void SetClockTo(PackedDateTime time)
    {
        // The packed time counts minutes from midnight: 23 * 60 + 59 is 1439, which splits into
        // hour 23 and minute 59.
        SetClock(LocalTime{time.Year(), time.Month(), time.Day(), time.Minute() / 60, time.Minute() % 60});
    }

    TMainTimer timer_{gDatabase, nullptr};
};

TEST_F(TMainTimerTest, StartsEachNewDayOnceAndWaitsWhileARebuildRuns)
{
    const PackedDateTime lastMinute{2031, 3, 12, 23 * 60 + 59};
    const PackedDateTime midnight{2031, 3, 13, 0};
    QSignalSpy newDays(&timer_, &TMainTimer::NewDay);
    SetNow(lastMinute);
    gStatusBlock.nextAlarm = lastMinute.WithMinute(kNoTime);  // nothing more today

    timer_.Tick();
    EXPECT_EQ(newDays.count(), 0);
    EXPECT_EQ(gNow, lastMinute);

    SetClockTo(midnight);
    // While this flag is set, a tick moves the current time on but holds the new day back. The
    // pending mark remembers it, and the next alarm stays on the old date until a later tick finds
    // the flag clear.
    gAlarmBusy = true;  // a rebuild
    timer_.Tick();
    EXPECT_EQ(gNow, midnight) << "the clock goes on";
    EXPECT_TRUE(timer_.IsNewDayPending());
    EXPECT_EQ(newDays.count(), 0);
    EXPECT_EQ(gStatusBlock.nextAlarm, lastMinute.WithMinute(kNoTime));

    gAlarmBusy = false;
    timer_.Tick();
    EXPECT_EQ(newDays.count(), 1);
    EXPECT_FALSE(timer_.IsNewDayPending());
    EXPECT_EQ(gStatusBlock.nextAlarm, midnight.WithMinute(kNoTime))
        << "the mailbox was brought to the new day";

    // A second tick on the same date must not announce the day again.
    timer_.Tick();
    EXPECT_EQ(newDays.count(), 1);
}

TEST_F(TMainTimerTest, TicksOnInsideAModalDialog)
{
    TMainTimer fast(gDatabase, nullptr, std::chrono::milliseconds(5));
    QDialog dialog;
    int ticks = 0;
    // The dialog closes only from within a tick, so it can be accepted only if the timer fires
    // inside the event loop that exec() runs.
    QObject::connect(&fast, &TMainTimer::Ticked, &dialog, [&] {
        if (++ticks == 3)
            dialog.accept();
    });
    QTimer::singleShot(std::chrono::seconds(20), &dialog, &QDialog::reject);  // rather a failure than a hang
    fast.Start();
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(ticks, 3);
}

/// With the user's mailboxes, and a presenter that counts the checks and notes the alarms shown.
class TMainTimerAlarmTest : public TMainTimerTest {
protected:
    void SetUp() override
    {
        TMainTimerTest::SetUp();
        timer_.SetAlarmPresenter(&desk_);
    }

    TAlarmDesk desk_;
};

TEST_F(TMainTimerAlarmTest, NoCheckWhileNothingIsDueTodayOrAMouseButtonIsHeld)
{
    AddAlarm("Dentist", March(12, At(10)));
    QSignalSpy ticks(&timer_, &TMainTimer::Ticked);

    // Had the check been asked, it would have rung the dentist.
    SetNow(March(12, At(10, 5)));
    // The dentist at 10:00 is already past at 10:05, yet no check is asked: the tick goes by this
    // field and does not search the alarms itself.
    gStatusBlock.nextAlarm = March(12, kNoTime);  // nothing before tomorrow
    timer_.Tick();
    EXPECT_EQ(desk_.checks, 0);

    gStatusBlock.nextAlarm = March(12, At(10));
    QWidget pane;
    pane.show();
    SetClockTo(March(12, At(10, 6)));
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        QTest::mousePress(&pane, button);
        timer_.Tick();
        EXPECT_EQ(gNow, March(12, At(10, 6))) << "the clock moves on";
        EXPECT_EQ(desk_.checks, 0);
        // The release lets the next round test its own button alone, and after the last round it
        // leaves no button down to hold back the check that follows.
        QTest::mouseRelease(&pane, button);
    }
    // One tick before the loop and one for each of the three buttons: a held button stops the
    // check, not the signal.
    EXPECT_EQ(ticks.count(), 4);

    timer_.Tick();
    EXPECT_EQ(desk_.checks, 1) << "the next tick checks";
    ASSERT_EQ(desk_.shown.size(), 1u);
}

TEST_F(TMainTimerAlarmTest, TicksDuringAnAlarmStartNoSecondCheckAndDriveItsCountdowns)
{
    AddAlarm("Dentist", March(12, At(10)));
    AddAlarm("Train", March(12, At(10, 30)));
    SetNow(March(12, At(10)));
    gStatusBlock.nextAlarm = March(12, At(10));
    QSignalSpy duringAlarm(&timer_, &TMainTimer::TickDuringAlarm);
    QSignalSpy ticks(&timer_, &TMainTimer::Ticked);
    // This runs while the presenter shows the alarm, so both ticks in it are nested in the outer
    // Tick below. They raise the signal for countdowns but start no check, although 10:30 is when
    // the train is due.
    desk_.whileShowing = [&] {
        // The dialog is up: its countdowns see these ticks, even one at the time of the next alarm.
        SetClockTo(March(12, At(10, 30)));
        timer_.Tick();
        timer_.Tick();
    };

    timer_.Tick();
    EXPECT_EQ(desk_.checks, 1) << "one check, asked once";
    EXPECT_EQ(duringAlarm.count(), 2);
    // The outer tick and the two nested ones each count.
    EXPECT_EQ(ticks.count(), 3);
    ASSERT_FALSE(desk_.shown.empty());
    EXPECT_EQ(desk_.shown.front().time, March(12, At(10)));

    desk_.whileShowing = nullptr;
    gAlarmBusy = true;  // a rebuild: nothing is due from it, but the signal comes
    timer_.Tick();
    EXPECT_EQ(duringAlarm.count(), 3);
    // The flag is global and would otherwise stay set after this test.
    gAlarmBusy = false;
}

TEST_F(TMainTimerAlarmTest, GoesOnTickingWhileItsOwnCheckShowsAnAlarm)
{
    AddAlarm("Dentist", March(12, At(10)));
    SetNow(March(12, At(10)));
    gStatusBlock.nextAlarm = March(12, At(10));
    TMainTimer fast(gDatabase, nullptr, std::chrono::milliseconds(5));
    fast.SetAlarmPresenter(&desk_);
    int duringAlarm = 0;
    QDialog dialog;  // the alarm on show, until the third tick of its countdowns
    QObject::connect(&fast, &TMainTimer::TickDuringAlarm, &dialog, [&] {
        if (++duringAlarm == 3)
            dialog.accept();
    });
    QTimer::singleShot(std::chrono::seconds(20), &dialog, &QDialog::reject);  // rather a failure than a hang
    // QDialog gives 0 for Rejected and 1 for Accepted, so -1 can only mean that the dialog has not
    // ended yet.
    int result = -1;
    desk_.whileShowing = [&] { result = dialog.exec(); };
    fast.Start();
    // The first tick comes from this waiting loop and opens the dialog, whose own loop must then
    // receive further ticks from the same timer. The 30 seconds exceed the 20 of the fallback
    // above, so a stuck dialog is rejected before the wait gives up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return result != -1; }, 30'000));
    fast.Stop();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(duringAlarm, 3);
    EXPECT_EQ(desk_.checks, 1);
}

}  // namespace
}  // namespace qv
