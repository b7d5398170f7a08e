#include "shell/app/MainTimer.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "platform/Clock.h"
#include "support/OpenDatabase.h"
#include "users/StatusBlock.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>

namespace qv {
namespace {

class TMainTimerTest : public TOpenDatabaseTest {
protected:
    void SetClockTo(PackedDateTime time)
    {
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

    timer_.Tick();
    EXPECT_EQ(newDays.count(), 1);
}

TEST_F(TMainTimerTest, TicksOnInsideAModalDialog)
{
    TMainTimer fast(gDatabase, nullptr, std::chrono::milliseconds(5));
    QDialog dialog;
    int ticks = 0;
    QObject::connect(&fast, &TMainTimer::Ticked, &dialog, [&] {
        if (++ticks == 3)
            dialog.accept();
    });
    QTimer::singleShot(std::chrono::seconds(20), &dialog, &QDialog::reject);  // rather a failure than a hang
    fast.Start();
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace qv
