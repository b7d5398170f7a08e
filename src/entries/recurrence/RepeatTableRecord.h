#pragma once

#include "entries/recurrence/RepeatKey.h"
#include "platform/Bytes.h"

#include <optional>
#include <vector>

namespace qv {

/// The sort index has two more places, but the longest record has no room for their slots.
inline constexpr std::size_t kMaxRepeatKeys = 2517;

/// The start of the stored repeat table. The sort index and the slots follow it.
struct RepeatTableHeader {
    static constexpr std::size_t kStoredSize = 12;

    std::uint32_t changeCounter = 0;
    std::uint16_t count = 0;
    std::uint16_t usedSize = 0;
    std::array<std::uint16_t, 2> reserved{};

    void Fields(auto& io) { io(changeCounter, count, usedSize, reserved); }
};

struct RepeatTableRecord {
    std::uint32_t changeCounter = 0;
    std::vector<RepeatSlot> order;  ///< the live slots, sorted
    std::vector<RepeatKey> slots;   ///< free ones stay in place

    /// Whether the order names only slots that there are.
    bool CheckRepeatIndex() const;

    /// Makes the order anew from the live slots.
    void SortRepeatTable();

    /// The first free slot, or else a new one; nothing when the table is full.
    std::optional<RepeatSlot> FindFreeSlot() const;
};

Bytes EncodeRepeatTable(const RepeatTableRecord& table);

/// Nothing when the sizes in the header do not fit the record. The order is not checked.
std::optional<RepeatTableRecord> DecodeRepeatTable(ByteView record);

}  // namespace qv
