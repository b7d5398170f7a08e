/*
 * Converts an entry's minutes into a half-open span of slots, rounding its start down and its end
 * up.
 */
#include "editing/schedule/DayMap.h"

#include <algorithm>

namespace qv {

namespace {
constexpr int kMinutesPerDay = 1440;
}

SlotSpan EntrySlots(int startMinute, int durationMinutes, bool multiDay)
{
    if (multiDay)
        return {0, kSlotsPerDay};
    if (startMinute < 0 || startMinute >= kMinutesPerDay)
        return {};
    const int end = startMinute + std::max(durationMinutes, 0);
    const int first = startMinute / kMinutesPerSlot;
    int last = (end + kMinutesPerSlot - 1) / kMinutesPerSlot;
    // Equal only without duration on a slot boundary: 540 gives 36 and 36, widened to [36, 37).
    if (last == first && first != 0)
        ++last;
    return {first, std::min(last, kSlotsPerDay)};
}

}  // namespace qv
