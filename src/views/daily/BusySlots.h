#pragma once

#include <cstdint>
#include <vector>

namespace qv {

/// Which time slots of the shown day are covered by an appointment: one bit per slot, slot n at bit n mod 8
/// of byte n / 8. The day shows the slots 0 to 1440 / slice, the last being the row of midnight at its end.
/// Marks beyond that are dropped and reads beyond it answer "free", so an appointment that runs on past
/// midnight marks only what the day shows.
class TBusySlots {
public:
    /// No slots while the slice is 0 (the day is not divided).
    explicit TBusySlots(int slice = 0);

    int Slice() const { return slice_; }
    /// The slots that the day shows: 1440 / slice + 1, or 0 without a slice.
    int SlotCount() const { return slotCount_; }
    /// Bytes of the set as it is kept: 1440 / slice / 8 + 1.
    std::size_t ByteCount() const { return bits_.size(); }

    void Clear();

    /// Marks what an appointment of the day covers: from the slot of its start to the last slot its end
    /// reaches into. One of no length marks the slot it starts in, except at midnight.
    void MarkAppointment(int startMinute, int durationMinutes);

    /// False for a slot the day does not show.
    bool IsBusy(int slot) const;

private:
    void Set(int slot);

    int slice_ = 0;
    int slotCount_ = 0;
    std::vector<std::uint8_t> bits_;
};

}  // namespace qv
