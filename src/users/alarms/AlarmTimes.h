#pragma once

#include "entries/recurrence/Series.h"
#include "users/alarms/AlarmRecord.h"

// When an alarm rings, and where it moves afterwards. Each move gives a free record when the alarm is over.

namespace qv {

/// The next alarm time of someone who has no more alarms today.
constexpr PackedDateTime NoAlarmToday(PackedDateTime now)
{
    return now.WithMinute(kNoTime);
}

constexpr bool IsLaterToday(PackedDateTime time, PackedDateTime now)
{
    return time >= now && CompareDates(time, now) == 0;
}

/// An alarm of this time or earlier no longer rings. An urgent message is never missed.
PackedDateTime LatestMissedTime(PackedDateTime now);
bool IsMissed(const AlarmRecord& alarm, PackedDateTime now);

/// Missed ones included.
bool IsDue(const AlarmRecord& alarm, PackedDateTime now);

/// When the record next wants a check; MaxDate when it does not.
PackedDateTime CheckTimeOf(const AlarmRecord& alarm, PackedDateTime now);

AlarmRecord SnoozeAlarm(AlarmRecord alarm, PackedDateTime now, int minutes);

/// Moves a recurring alarm to its pattern's first day on which it rings later than `after`.
AlarmRecord RetireOrRearmAlarm(AlarmRecord alarm, PackedDateTime after, int quarterStart);

/// Arms it for the series' first live occurrence on or after its own date.
AlarmRecord ArmForSeries(AlarmRecord alarm, const Series& series, int minute);

}  // namespace qv
