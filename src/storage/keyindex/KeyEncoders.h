#pragma once

#include "storage/EntryType.h"
#include "storage/PackedDate.h"
#include "storage/keyindex/IndexKey.h"

#include <concepts>
#include <string_view>

// Keys whose byte order is the order in which the views list entries. Bytes that an encoder does not mention
// are zero.

namespace qv {

/// Numbers lie in a key with their most significant byte first. A list-order key is one std::uint64_t.
template <std::unsigned_integral Number>
constexpr void PutKeyNumber(IndexKey& key, std::size_t offset, Number number)
{
    for (std::size_t i = 0; i < sizeof(Number); ++i)
        key[offset + i] = static_cast<std::uint8_t>(number >> (8 * (sizeof(Number) - 1 - i)));
}

template <std::unsigned_integral Number>
constexpr Number GetKeyNumber(const IndexKey& key, std::size_t offset)
{
    Number number = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i)
        number = static_cast<Number>(number << 8 | key[offset + i]);
    return number;
}

/// The date at the front of a key. Its minute field is whatever the encoder made of it.
constexpr PackedDateTime GetKeyDate(const IndexKey& key)
{
    return PackedDateTime::FromBits(GetKeyNumber<std::uint32_t>(key, 0));
}

/// The day at which a key stands in an index that has occurrences. Undated tasks stand before or behind all
/// days.
PackedDateTime GetKeyDay(IndexKind index, const IndexKey& key);

/// Four bytes: the date and its minute as they are. For where a walk starts or stops.
IndexKey MakeRawDateKey(PackedDateTime time);

/// Four bytes: the date with minute 0. Also the lowest key of that day in every index that is led by a date.
IndexKey MakeDayKey(PackedDateTime date);

/// Four bytes: the date with its minute plus one, which wraps kNoTime to 0 and so puts it before midnight.
IndexKey MakeScheduleKey(PackedDateTime time);

/// Five bytes: MakeScheduleKey for a Schedule entry and MakeDayKey for the others; then the type, raised
/// above all types when the minute is kFinishedMinute.
IndexKey MakeDateKey(PackedDateTime time, EntryType type);

/// Five bytes, like MakeDateKey, but a task's priority takes the place of its minute, and the types that have
/// neither a time nor a priority come last in their day.
IndexKey MakeDateKindKey(PackedDateTime time, EntryType type, std::uint8_t priority);

/// Above every MakeDateKindKey of that day.
IndexKey MakeLastDateKindKey(PackedDateTime date);

/// Eight bytes: the first four of MakeDateKey, then the day on which the notice begins.
IndexKey MakeAdvanceNoticeKey(PackedDateTime time, AdvanceNotice notice, EntryType type);

/// A name key holds this many characters; the order number behind them sorts the names that share them.
inline constexpr std::size_t kKeyNameLength = 5;

/// Eight bytes: the name's first characters with a-z as capitals, the order number, and whether there is a
/// date.
IndexKey MakeNameKey(std::string_view name, std::uint16_t orderNumber, PackedDateTime date = {});

/// Eleven bytes: the day, then the name and the order number as in MakeNameKey.
IndexKey MakeDateNameKey(std::string_view name, std::uint16_t orderNumber, PackedDateTime date);

/// Five bytes that list undated tasks with a priority first, then the dated ones by date and priority, and
/// last the undated ones without a priority.
IndexKey MakeStatusKey(PackedDateTime date, std::uint8_t priority);

}  // namespace qv
