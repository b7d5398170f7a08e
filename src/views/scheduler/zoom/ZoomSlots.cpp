#include "views/scheduler/zoom/ZoomSlots.h"

#include <algorithm>

namespace qv {

namespace {

int SlotOf(int minute)
{
    return std::clamp(minute, 0, kNoTime) / kZoomSlotMinutes * kZoomSlotMinutes;
}

bool IsOn(PackedDateTime date, const std::optional<ZoomCandidate>& found)
{
    return found && CompareDates(found->date, date) == 0;
}

}  // namespace

void TZoomSlotCounter::StartForward(int keyMinute, bool scrollPending)
{
    counter_ = SlotOf(keyMinute) + (scrollPending ? kZoomSlotMinutes : 0);
    if (counter_ > kEndOfDay)
        counter_ = 0;
}

void TZoomSlotCounter::StartBackward(int keyMinute, bool scrollPending, bool lineUp)
{
    counter_ = std::min(SlotOf(keyMinute), kEndOfDay) - (scrollPending && lineUp ? kZoomSlotMinutes : 0);
}

ZoomSlot TZoomSlotCounter::Forward(PackedDateTime date, const std::optional<ZoomCandidate>& found)
{
    const bool onDate = IsOn(date, found);
    const int start = onDate ? found->StartMinute() : kNoTime;
    if (!onDate || start >= counter_ + kZoomSlotMinutes) {
        // Past the last half-hour only what the date still holds is shown; empty slots end at midnight.
        if (counter_ >= kEndOfDay)
            return onDate ? ZoomSlot{ZoomSlot::Kind::Entry}
                          : ZoomSlot{ZoomSlot::Kind::End, 0, found.has_value()};
        const ZoomSlot empty{ZoomSlot::Kind::EmptySlot, counter_, found.has_value()};
        counter_ += kZoomSlotMinutes;
        return empty;
    }
    // An entry that starts in a half-hour already passed leaves the counter where it is.
    if (start >= counter_ && !found->multiDay)
        counter_ += kZoomSlotMinutes;
    return {ZoomSlot::Kind::Entry};
}

ZoomSlot TZoomSlotCounter::Backward(PackedDateTime date, const std::optional<ZoomCandidate>& found)
{
    const bool onDate = IsOn(date, found);
    if (onDate && found->StartMinute() >= counter_) {
        if (found->StartMinute() < counter_ + kZoomSlotMinutes && !found->multiDay)
            counter_ -= kZoomSlotMinutes;
        return {ZoomSlot::Kind::Entry};
    }
    // Every entry of the date starts at or after minute 0, so below it only other dates are left.
    if (counter_ < 0)
        return {ZoomSlot::Kind::End, 0, found.has_value()};
    const ZoomSlot empty{ZoomSlot::Kind::EmptySlot, counter_, found.has_value()};
    counter_ -= kZoomSlotMinutes;
    return empty;
}

}  // namespace qv
