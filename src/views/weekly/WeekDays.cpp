/*
 * Counts weekdays from Monday and recognises, once, the date that a calendar sends back.
 */
#include "views/weekly/WeekDays.h"

#include "storage/keyindex/KeyEncoders.h"

namespace qv {

// Sunday's 1 gives (1 + 5) % 7 = 6, and Monday's 2 gives 7 % 7 = 0.
int WeekDayIndex(PackedDateTime date)
{
    // GetWeekday counts 1 for Sunday ... 7 for Saturday.
    return (GetWeekday(date) + 5) % weekly::kDayCount;
}

PackedDateTime WeekStartOf(PackedDateTime date)
{
    return AddDays(date.DateOnly(), -WeekDayIndex(date));
}

bool KeyOnDay(const IndexKey& key, PackedDateTime day)
{
    return CompareDates(GetKeyDate(key), day) == 0;
}

bool TDateEcho::Swallow(PackedDateTime date)
{
    if (!expected_)
        return false;
    const bool echo = *expected_ == date.DateOnly();
    expected_.reset();
    return echo;
}

}  // namespace qv
