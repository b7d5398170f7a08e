#pragma once

#include <array>
#include <cstdint>

namespace qv {

/// A day in quarter-hours: slot n covers the minutes 15n to 15n + 14.
inline constexpr int kSlotsPerDay = 96;
inline constexpr int kMinutesPerSlot = 15;

/// One bit per quarter-hour of a day, as the Scheduler keeps busy time: slot n is bit 1 << (n mod 8) of
/// byte n / 8. Slots outside 0-95 read as free and are never set, so a caller cannot write past the map.
class TDayMap {
public:
    static constexpr std::size_t kStoredSize = 12;

    bool IsSet(int slot) const
    {
        return slot >= 0 && slot < kSlotsPerDay && (bytes_[slot / 8] >> (slot % 8) & 1) != 0;
    }
    void Set(int slot)
    {
        if (slot >= 0 && slot < kSlotsPerDay)
            bytes_[slot / 8] = static_cast<std::uint8_t>(bytes_[slot / 8] | 1 << (slot % 8));
    }
    void Clear() { bytes_.fill(0); }
    bool IsEmpty() const { return *this == TDayMap{}; }

    TDayMap& operator|=(const TDayMap& other)
    {
        for (std::size_t i = 0; i < bytes_.size(); ++i)
            bytes_[i] = static_cast<std::uint8_t>(bytes_[i] | other.bytes_[i]);
        return *this;
    }
    bool operator==(const TDayMap&) const = default;

private:
    std::array<std::uint8_t, kStoredSize> bytes_{};
};

/// The quarter-hours an entry takes on one day: [first, last), both within 0-96.
struct SlotSpan {
    int first = 0;
    int last = 0;

    bool IsEmpty() const { return last <= first; }
    bool operator==(const SlotSpan&) const = default;
};

/// What a timed entry takes of its day. It runs from the slot of its start to the slot its end reaches into;
/// one without duration takes its start slot, except at midnight, where it takes none (entries without a
/// time of their own carry minute 0). A multi-day entry takes the whole day; an entry without time of day
/// (start at 1440 or later) takes nothing. Nothing reaches past the day's last slot.
SlotSpan EntrySlots(int startMinute, int durationMinutes, bool multiDay);

}  // namespace qv
