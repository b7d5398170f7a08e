/*
 * Keeps the state of the alarm on show: StartAlarmWork resets it, the two tick functions advance
 * its countdowns, and AnswerOf turns the flags into the answer for the check.
 */
#include "users/alarms/AlarmWork.h"

#include "storage/userdef/Preferences.h"

namespace qv {

bool TAlarmCountdown::Tick()
{
    if (seconds_ == kOff)
        return false;
    seconds_ -= kTickSeconds;
    // One minute is 60 seconds, so the fourth tick runs out and the count starts over.
    if (seconds_ > 0)
        return false;
    seconds_ = FullLength();
    return true;
}

void StartAlarmWork(AlarmWork& work, const AlarmRecord& alarm, const PreferencesData& preferences)
{
    work.alarm = alarm;
    work.snooze = false;
    work.disable = false;
    const bool run = work.countdowns == AlarmCountdowns::Run;
    work.autoSnooze = TAlarmCountdown(run ? preferences.autoSnoozeInterval : 0);
    work.audioRepeat = TAlarmCountdown(run ? preferences.audioRepeatInterval : 0);
}

bool AlarmAutoSnoozeTick(AlarmWork& work)
{
    if (!work.autoSnooze.Tick())
        return false;
    work.snooze = true;
    return true;
}

bool AlarmRepeatTick(AlarmWork& work)
{
    // Tick comes first so that the countdown runs on even when snoozed.
    return work.audioRepeat.Tick() && !work.snooze;
}

void SetDisable(AlarmWork& work, bool checked)
{
    work.disable = checked && MayDisable(work.alarm);
}

AlarmAnswer AnswerOf(const AlarmWork& work)
{
    // A snooze outranks a checked Disable, so an alarm that snoozed by itself comes back.
    if (work.snooze)
        return AlarmAnswer::Snooze;
    return work.disable ? AlarmAnswer::Disable : AlarmAnswer::Dismiss;
}

}  // namespace qv
