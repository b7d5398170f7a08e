#pragma once

#include "storage/keyindex/KeyIndexHeader.h"

#include <optional>

// Beside its tree an index keeps, for each entry number, the id of the page that holds that entry's key. The
// caller of these functions holds the index's lock.

namespace qv {

/// Which map record has the entry's byte, and where.
constexpr std::size_t LeafMapOf(RecordId entry)
{
    return static_cast<std::size_t>(entry) / kEntriesPerLeafMap;
}

constexpr std::size_t LeafMapOffsetOf(RecordId entry)
{
    return static_cast<std::size_t>(entry) % kEntriesPerLeafMap;
}

/// Empty when the record was never made. A length that is neither the header's nor one that the map can have
/// grown to is Error::FileCorrupted.
std::optional<Bytes> ReadLeafMap(TDatabase& database, const LeafMapRef& map);

/// kNoPage for an entry without a key.
std::optional<PageId> ReadPageOfEntry(TDatabase& database, const KeyIndexHeader& header, RecordId entry);

/// Sets the entry's byte in the image of its map record, which grows as needed.
void SetPageOfEntry(Bytes& map, RecordId entry, PageId page);

}  // namespace qv
