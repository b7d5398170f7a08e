/*
 * Runs the periodic work of the program: each tick updates the clock, takes at most one further
 * step and then emits Ticked. Two timers share Tick, and gAlarmBusy steers a nested tick away from
 * starting another step.
 */
#include "shell/app/MainTimer.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "storage/Scoped.h"
#include "users/StatusBlock.h"
#include "users/alarms/AlarmCheck.h"
#include "widgets/Busy.h"

#include <QGuiApplication>

namespace qv {

namespace {

/// Bringing the mailbox to a new day shows nothing.
class TUnaskedPresenter : public TAlarmPresenter {
public:
    void WakeScreen() override {}
    AlarmAnswer ShowAlarm(const AlarmRecord&) override { return AlarmAnswer::Snooze; }
};

}  // namespace

TMainTimer::TMainTimer(TDatabaseSession& session, QObject* parent, std::chrono::milliseconds interval)
    : QObject(parent), session_(session), timer_(this), duringCheck_(this)
{
    for (QTimer* timer : {&timer_, &duringCheck_}) {
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, &TMainTimer::Tick);
    }
}

void TMainTimer::Tick()
{
    const PackedDateTime previous = gNow;
    gNow = GetPackedNow();
    // The flag stays set until StartNewDay runs, so a midnight that passes during a drag is not
    // lost.
    if (CompareDates(previous, gNow) < 0)
        newDayPending_ = true;

    if (MayInterrupt()) {
        // The order sets priority: a due alarm goes first, and a pending new day waits for a later
        // tick.
        if (gAlarmBusy)
            Q_EMIT TickDuringAlarm();
        else if (presenter_ != nullptr && gStatusBlock.nextAlarm <= gNow)
            CheckAlarms();
        else if (newDayPending_)
            StartNewDay();
    }
    Q_EMIT Ticked();
}

bool TMainTimer::MayInterrupt() const
{
    // Nothing that may open a dialog while the user drags or clicks.
    return QGuiApplication::mouseButtons() == Qt::NoButton && !IsDatabaseBusy();
}

void TMainTimer::CheckAlarms()
{
    if (timer_.isActive())
        duringCheck_.start();
    TAlarmCheck(session_, *presenter_).CheckAlarms();
    duringCheck_.stop();
}

void TMainTimer::StartNewDay()
{
    {
        // The inner block releases the flag before NewDay is emitted, so its receivers do not run
        // as if an alarm were busy.
        const TScopedValue busy(gAlarmBusy, true);
        TUnaskedPresenter presenter;
        TAlarmCheck(session_, presenter).RefreshAlarmHeader();
    }
    newDayPending_ = false;
    Q_EMIT NewDay();
}

}  // namespace qv
