/*
 * Decides by comparing packed times whether an alarm is missed or due, and moves it by value: the
 * caller gets a changed copy, or a free record, to store back.
 */
#include "users/alarms/AlarmTimes.h"

namespace qv {

PackedDateTime LatestMissedTime(PackedDateTime now)
{
    return AddDays(now, -1);
}

bool IsMissed(const AlarmRecord& alarm, PackedDateTime now)
{
    return alarm.IsPending() && alarm.time <= LatestMissedTime(now);
}

bool IsDue(const AlarmRecord& alarm, PackedDateTime now)
{
    return (alarm.IsPending() || alarm.IsUrgent()) && alarm.time <= now;
}

PackedDateTime CheckTimeOf(const AlarmRecord& alarm, PackedDateTime now)
{
    if (alarm.IsUrgent())
        return now;
    // A missed alarm will not ring, so like a free record it asks for no check.
    return alarm.IsPending() && !IsMissed(alarm, now) ? alarm.time : MaxDate;
}

AlarmRecord SnoozeAlarm(AlarmRecord alarm, PackedDateTime now, int minutes)
{
    // Midnight counts as the end of the day before it.
    const int minute = now.Minute() + minutes;
    // Taking one off keeps midnight on the old day: 23:50 plus 10 gives minute 1440 of today, plus
    // 15 gives minute 5 of tomorrow.
    const int days = (minute - 1) / kMinutesPerDay;
    alarm.time = AddDays(now, days).WithMinute(minute - days * kMinutesPerDay);
    if (!alarm.IsUrgent())
        alarm.SetState(AlarmState::Snoozed);
    return alarm;
}

AlarmRecord RetireOrRearmAlarm(AlarmRecord alarm, PackedDateTime after, int quarterStart)
{
    if (!alarm.Recurs())
        return {};
    const PackedDateTime sameDay = after.WithMinute(alarm.initialTime.Minute());
    // The day itself counts only if its time is still ahead: a 23:55 alarm snoozed past midnight
    // and dismissed at 0:06 can ring at 23:55 that same day, while a 9:00 alarm dismissed at 9:01
    // waits for a later day.
    const auto next = FindOccurrenceDate({alarm.pattern, quarterStart}, sameDay, Direction::Forward,
                                         sameDay > after ? Bound::Inclusive : Bound::Exclusive);
    if (!next || CompareDates(*next, alarm.lastOccurrence) > 0)
        return {};
    alarm.time = *next;
    alarm.SetState(AlarmState::Rearmed);
    return alarm;
}

AlarmRecord ArmForSeries(AlarmRecord alarm, const Series& series, int minute)
{
    const auto next =
        series.FindOccurrence(alarm.time.WithMinute(minute), Direction::Forward, Bound::Inclusive);
    if (!next)
        return {};
    alarm.time = *next;
    alarm.SetState(AlarmState::Armed);
    return alarm;
}

}  // namespace qv
