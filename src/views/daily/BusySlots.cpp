/*
 * Turns the minutes of an appointment into a run of slot bits, which the view fills by
 * MarkAppointment after a Clear and reads by IsBusy.
 */
#include "views/daily/BusySlots.h"

#include "storage/PackedDate.h"

#include <algorithm>

namespace qv {

TBusySlots::TBusySlots(int slice) : slice_(std::max(slice, 0))
{
    if (slice_ == 0)
        return;
    slotCount_ = kEndOfDay / slice_ + 1;
    bits_.assign(static_cast<std::size_t>(kEndOfDay / slice_ / 8 + 1), 0);
}

void TBusySlots::Clear()
{
    std::ranges::fill(bits_, std::uint8_t{0});
}

void TBusySlots::MarkAppointment(int startMinute, int durationMinutes)
{
    if (slice_ == 0 || startMinute < 0 || durationMinutes < 0)
        return;
    const int end = startMinute + durationMinutes;
    const int first = startMinute / slice_;
    // Rounds up, so a slot the end only touches stays free: with a slice of 30, 45 minutes from
    // 9:10 (550 to 595) give first 18 and last 20, marking 18 and 19.
    int last = (end + slice_ - 1) / slice_;  // the first slot that the end does not reach into
    if (last == first && first != 0)
        last = first + 1;
    for (int slot = first; slot < std::min(last, slotCount_); ++slot)
        Set(slot);
}

bool TBusySlots::IsBusy(int slot) const
{
    if (slot < 0 || slot >= slotCount_)
        return false;
    return (bits_[static_cast<std::size_t>(slot / 8)] >> (slot % 8) & 1) != 0;
}

void TBusySlots::Set(int slot)
{
    bits_[static_cast<std::size_t>(slot / 8)] |= static_cast<std::uint8_t>(1U << (slot % 8));
}

}  // namespace qv
