#pragma once

#include "platform/Bytes.h"
#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordTypes.h"

namespace qv {

/// A key with the entry that it belongs to.
struct IndexItem {
    RecordId entry = 0;
    IndexKey key{};

    bool operator==(const IndexItem&) const = default;
};

/// Negative, zero or positive: by the compared bytes, then by the serial if the index has one. Both keys
/// have at least the index's stored length.
int CompareKeys(IndexKind index, ByteView a, ByteView b);

/// Whether the compared bytes are equal, whatever the serials.
bool HaveSameComparedBytes(IndexKind index, ByteView a, ByteView b);

/// Whether a walk lists an occurrence before a stored key. What follows an occurrence's compared bytes is no
/// serial, and does not count.
bool OccurrencePrecedes(IndexKind index, ByteView occurrence, ByteView stored);

/// The order of a walk that merges occurrences in: among equal compared bytes the index's own keys come
/// first. In an index without occurrences the flags do not count.
int CompareEntryKeys(IndexKind index, const IndexKey& a, const IndexKey& b, bool aIsOccurrence,
                     bool bIsOccurrence);

// A serial tells equal keys apart. Both functions are for the indexes that have one.
std::uint32_t SerialOf(IndexKind index, ByteView key);
IndexKey WithSerial(IndexKind index, IndexKey key, std::uint32_t serial);

/// The lowest and the highest key with the same compared bytes, in any index.
IndexKey FirstOfEquals(IndexKind index, const IndexKey& key);
IndexKey LastOfEquals(IndexKind index, const IndexKey& key);

}  // namespace qv
