#pragma once

#include "users/alarms/AlarmRecord.h"

namespace qv {

class TDatabaseSession;

enum class AlarmAnswer {
    Dismiss,
    Snooze,
    Disable,  ///< dismiss, and all future occurrences too; the check asks whether that is meant
};

/// How alarms reach the user.
class TAlarmPresenter {
public:
    virtual ~TAlarmPresenter() = default;

    /// Before each check, so that a blanked screen does not hide an alarm.
    virtual void WakeScreen() = 0;

    /// Returns when the alarm was answered. Its record stays locked meanwhile; the rest of the mailbox does
    /// not.
    virtual AlarmAnswer ShowAlarm(const AlarmRecord& alarm) = 0;
};

/// Rings the current user's alarms. Both operations set gStatusBlock.nextAlarm, and work without a database.
class TAlarmCheck {
public:
    TAlarmCheck(TDatabaseSession& session, TAlarmPresenter& presenter)
        : session_(session), presenter_(presenter)
    {
    }

    /// Brings gNow up to date and shows what is due, one alarm after another. It holds gAlarmBusy meanwhile,
    /// and does nothing when that is set already.
    void CheckAlarms();

    /// For the start of a new day.
    void RefreshAlarmHeader();

private:
    AlarmRecord Settle(const AlarmRecord& alarm);
    AlarmRecord Ring(const AlarmRecord& alarm);

    TDatabaseSession& session_;
    TAlarmPresenter& presenter_;
};

}  // namespace qv
