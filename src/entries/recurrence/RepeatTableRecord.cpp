/*
 * Packs the repeat table into one record and reads it back. The record holds a header, a sort
 * index of fixed length and then the slots, so its size tells the number of slots while the header
 * tells how many index places are in use. Sorting rearranges the order alone, and slot numbers
 * stay fixed.
 */
#include "entries/recurrence/RepeatTableRecord.h"

#include "storage/Layout.h"
#include "storage/storfmgr/Records.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::size_t kSortIndexLength = 2519;
constexpr std::size_t kSlotsOffset = RepeatTableHeader::kStoredSize + kSortIndexLength * sizeof(RepeatSlot);

constexpr std::size_t UsedSizeFor(std::size_t slots)
{
    return kSlotsOffset + slots * RepeatKey::kStoredSize;
}

// Ties kMaxRepeatKeys to the layout: if the key size, index length or longest record changes, the
// build stops until the limit fits again.
static_assert(UsedSizeFor(kMaxRepeatKeys) <= kMaxRecordLength &&
              UsedSizeFor(kMaxRepeatKeys + 1) > kMaxRecordLength);

}  // namespace

bool RepeatTableRecord::CheckRepeatIndex() const
{
    return std::ranges::all_of(order, [&](RepeatSlot slot) { return slot < slots.size(); });
}

void RepeatTableRecord::SortRepeatTable()
{
    std::vector<std::pair<RepeatKeyRank, RepeatSlot>> ranked;
    ranked.reserve(slots.size());
    for (RepeatSlot slot = 0; slot < slots.size(); ++slot)
        if (!slots[slot].IsFree())
            ranked.emplace_back(RankOf(slots[slot]), slot);
    // Slots enter by rising number and the sort is stable, so keys of equal rank stay in slot
    // order.
    std::ranges::stable_sort(ranked, [](const auto& a, const auto& b) { return a.first < b.first; });

    order.resize(ranked.size());
    std::ranges::transform(ranked, order.begin(), [](const auto& item) { return item.second; });
}

std::optional<RepeatSlot> RepeatTableRecord::FindFreeSlot() const
{
    // Without a free slot the search ends at slots.size(), a slot that the caller still has to
    // add: with three used slots the answer is 3.
    const auto slot =
        static_cast<RepeatSlot>(std::ranges::find_if(slots, &RepeatKey::IsFree) - slots.begin());
    return slot < kMaxRepeatKeys ? std::optional(slot) : std::nullopt;
}

Bytes EncodeRepeatTable(const RepeatTableRecord& table)
{
    const RepeatTableHeader header{table.changeCounter, static_cast<std::uint16_t>(table.order.size()),
                                   static_cast<std::uint16_t>(UsedSizeFor(table.slots.size()))};
    std::vector<RepeatSlot> index = table.order;
    // Filling the unused places keeps the slots at a fixed offset.
    index.resize(kSortIndexLength, kNoRepeatSlot);

    Bytes record;
    record.reserve(header.usedSize);
    TByteWriter{record}(header, index, table.slots);
    return record;
}

std::optional<RepeatTableRecord> DecodeRepeatTable(ByteView record)
{
    const auto header = Decode<RepeatTableHeader>(record);
    if (!header || header->usedSize != record.size() || record.size() < kSlotsOffset)
        return std::nullopt;
    // The size test above keeps this unsigned subtraction from wrapping. The division drops a
    // remainder, so the comparison below refuses a record that ends in part of a slot.
    const std::size_t slotCount = (record.size() - kSlotsOffset) / RepeatKey::kStoredSize;
    if (UsedSizeFor(slotCount) != record.size() || slotCount > kMaxRepeatKeys ||
        header->count > kMaxRepeatKeys)
        return std::nullopt;

    RepeatTableRecord table{header->changeCounter, std::vector<RepeatSlot>(header->count),
                            std::vector<RepeatKey>(slotCount)};
    // The count is at most 2517 by now, so the read stays within the 2519 index places.
    TByteReader{record.subspan(RepeatTableHeader::kStoredSize)}(table.order);
    TByteReader{record.subspan(kSlotsOffset)}(table.slots);
    return table;
}

}  // namespace qv
