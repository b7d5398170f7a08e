/*
 * Defines how keys of an index are ordered, for searches in pages and for walks that merge
 * occurrences in. The compared bytes decide first, as unsigned bytes; the serial, stored right
 * behind them, only breaks ties in indexes that have one. Setting that serial to its lowest or
 * highest value gives search keys that bracket a group of equals.
 */
#include "storage/keyindex/KeyOrder.h"

#include "storage/Layout.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qv {

namespace {

int CompareBytes(ByteView a, ByteView b, std::size_t length)
{
    return std::memcmp(a.first(length).data(), b.first(length).data(), length);
}

}  // namespace

int CompareKeys(IndexKind index, ByteView a, ByteView b)
{
    const int order = CompareBytes(a, b, KeyLengthOf(index));
    if (order != 0 || !TraitsOf(index).hasSerial)
        return order;
    const std::uint32_t serialA = SerialOf(index, a);
    // Serials are compared as decoded numbers, since their stored bytes need not sort in numeric
    // order.
    const std::uint32_t serialB = SerialOf(index, b);
    return serialA < serialB ? -1 : serialA > serialB ? 1 : 0;
}

bool HaveSameComparedBytes(IndexKind index, ByteView a, ByteView b)
{
    return CompareBytes(a, b, KeyLengthOf(index)) == 0;
}

bool OccurrencePrecedes(IndexKind index, ByteView occurrence, ByteView stored)
{
    return CompareBytes(occurrence, stored, KeyLengthOf(index)) < 0;
}

int CompareEntryKeys(IndexKind index, const IndexKey& a, const IndexKey& b, bool aIsOccurrence,
                     bool bIsOccurrence)
{
    const bool involvesOccurrence = TraitsOf(index).hasOccurrences && (aIsOccurrence || bIsOccurrence);
    if (!involvesOccurrence || !HaveSameComparedBytes(index, a, b))
        return CompareKeys(index, a, b);
    // Two occurrences with equal compared bytes are told apart by the whole key, including what
    // follows those bytes.
    if (aIsOccurrence && bIsOccurrence)
        return CompareBytes(a, b, a.size());
    return aIsOccurrence ? 1 : -1;
}

std::uint32_t SerialOf(IndexKind index, ByteView key)
{
    return Decode<std::uint32_t>(key.subspan(KeyLengthOf(index))).value_or(0);
}

IndexKey WithSerial(IndexKind index, IndexKey key, std::uint32_t serial)
{
    // Overwrites just the serial in the caller's copy; the compared bytes stay as they are.
    std::ranges::copy(Encode(serial), key.begin() + KeyLengthOf(index));
    return key;
}

IndexKey FirstOfEquals(IndexKind index, const IndexKey& key)
{
    return TraitsOf(index).hasSerial ? WithSerial(index, key, 0) : key;
}

IndexKey LastOfEquals(IndexKind index, const IndexKey& key)
{
    return TraitsOf(index).hasSerial ? WithSerial(index, key, std::numeric_limits<std::uint32_t>::max())
                                     : key;
}

}  // namespace qv
