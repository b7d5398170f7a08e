#pragma once

#include "users/alarms/AlarmCheck.h"

namespace qv {

struct PreferencesData;

/// Counts down in the main timer's ticks of 15 seconds while an alarm is on show. When it runs out it starts
/// again from its full length; one made of 0 minutes is off and stays off.
class TAlarmCountdown {
public:
    static constexpr int kTickSeconds = 15;
    static constexpr int kOff = -1;

    TAlarmCountdown() = default;
    explicit TAlarmCountdown(int minutes) : minutes_(minutes), seconds_(FullLength()) {}

    /// True on the tick on which it runs out.
    bool Tick();

    /// kOff when off.
    int Seconds() const { return seconds_; }

private:
    int FullLength() const { return minutes_ > 0 ? minutes_ * 60 : kOff; }

    int minutes_ = 0;
    int seconds_ = kOff;
};

/// Whether the main timer drives a check's countdowns. A check that an urgent message's notice started
/// waits for the user.
enum class AlarmCountdowns { Run, Off };

/// The alarm that a check shows, with the user's answer so far and its two countdowns. It lives for one
/// check, and each alarm shown starts it afresh.
struct AlarmWork {
    AlarmCountdowns countdowns = AlarmCountdowns::Run;
    AlarmRecord alarm;
    bool snooze = false;
    bool disable = false;
    TAlarmCountdown autoSnooze;
    TAlarmCountdown audioRepeat;
};

/// Puts the alarm on show with no answer yet, and starts the countdowns of the preferences when the check
/// has them.
void StartAlarmWork(AlarmWork& work, const AlarmRecord& alarm, const PreferencesData& preferences);

/// One tick: true when the alarm is to snooze now, as though the user had chosen it.
bool AlarmAutoSnoozeTick(AlarmWork& work);

/// One tick: true when the sound is to be heard again now. Never once the alarm is snoozed.
bool AlarmRepeatTick(AlarmWork& work);

/// The user cannot put an urgent message off, though an unanswered one snoozes by itself; only a recurring
/// alarm has future occurrences to disable.
inline bool MaySnooze(const AlarmRecord& alarm)
{
    return !alarm.IsUrgent();
}
inline bool MayDisable(const AlarmRecord& alarm)
{
    return alarm.Recurs();
}

/// Takes the user's choice in the dialog: Disable only counts where it is offered.
void SetDisable(AlarmWork& work, bool checked);

AlarmAnswer AnswerOf(const AlarmWork& work);

}  // namespace qv
