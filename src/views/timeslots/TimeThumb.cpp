#include "views/timeslots/TimeThumb.h"

#include "entries/format/DateText.h"
#include "storage/keyindex/KeyEncoders.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kMinuteBits = 0x7FF;

}  // namespace

int TimeThumbMaximum(int slice)
{
    return slice > 0 ? kEndOfDay / slice : 0;
}

IndexKey TimeThumbKey(PackedDateTime day, int slice, int position)
{
    // The key of the minute before the slot: the one whose stored minute is the slot's own. At midnight
    // that wraps to the key of the day's untimed entries, below every timed one.
    const int minute = (slice * position - 1) & kMinuteBits;
    return MakeDateKey(day.WithMinute(minute), EntryType::Schedule);
}

int TimeThumbPosition(const IndexKey& key, int slice)
{
    if (slice <= 0)
        return 0;
    return std::clamp(GetKeyDate(key).Minute() / slice, 0, TimeThumbMaximum(slice));
}

std::string TimeThumbTip(int slice, int position)
{
    return FormatTime(std::clamp(slice * position, 0, kEndOfDay), TimePadding::None);
}

}  // namespace qv
