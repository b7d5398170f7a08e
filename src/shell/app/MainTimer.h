#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace qv {

class TAlarmPresenter;
class TDatabaseSession;

/// Advances gNow, rings the user's alarms when the next one is due, and starts each new day. It is a timer of
/// the application, so it ticks on inside modal dialogs. Nothing runs while a mouse button is held, while an
/// operation on the database waits for the user, or while gAlarmBusy is set: a new day waits for a rebuild,
/// and a tick during an alarm only drives the Alarm dialog's countdowns.
class TMainTimer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{15'000};

    TMainTimer(TDatabaseSession& session, QObject* parent, std::chrono::milliseconds interval = kInterval);

    void Start() { timer_.start(); }
    void Stop()
    {
        timer_.stop();
        duringCheck_.stop();
    }
    bool IsActive() const { return timer_.isActive(); }

    /// Until there is one, alarms wait, and only the clock and the day move on.
    void SetAlarmPresenter(TAlarmPresenter* presenter) { presenter_ = presenter; }

    /// What one tick does; the timer calls it.
    void Tick();

    /// A later date was seen, and the new day's step has not run yet.
    bool IsNewDayPending() const { return newDayPending_; }

Q_SIGNALS:
    /// After every tick, for the status line's clock: gNow is up to date.
    void Ticked();

    /// Once for each new day, after the user's alarms were brought up to it.
    void NewDay();

    /// A tick that came while gAlarmBusy was set, and found no button held: no second check starts, but the
    /// Alarm dialog, which is shown from within a check, counts down its auto-snooze and then its sound
    /// repeat on it. The dialog connects while it is open; during a rebuild nobody listens.
    void TickDuringAlarm();

private:
    bool MayInterrupt() const;
    void CheckAlarms();
    void StartNewDay();

    TDatabaseSession& session_;
    TAlarmPresenter* presenter_ = nullptr;
    QTimer timer_;
    /// A timer does not fire again while its own tick still runs, and a check shows its Alarm dialog from
    /// within the tick: this one takes the ticks over for as long as the check lasts.
    QTimer duringCheck_;
    bool newDayPending_ = false;
};

}  // namespace qv
