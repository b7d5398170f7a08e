#pragma once

#include "storage/storfmgr/MapperIndex.h"

namespace qv {

/// Where a record lies, on the word of its index entry.
struct RecordPlace {
    Mapper mapper = Mapper::Entry;
    RecordId record = 0;
    MapperIndexEntry index;

    Store InStore() const;
    std::uint8_t Unit() const { return mapper == Mapper::Entry ? 1 : index.unit; }
};

/// Error::RecordDeleted for a record on the free chain.
std::optional<RecordPlace> LocateRecord(const TDatabase& database, Mapper mapper, RecordId record);

/// The length of the record, if the bytes start with the header of this record's block. ErrorCode stays as it
/// is.
std::optional<std::size_t> RecordLengthIn(ByteView block, const RecordPlace& place);

/// Fills `start`, which takes a block header at least, from the start of a written record's block and gives
/// the length of the record. Error::FileCorrupted unless the block says that it is this record's.
std::optional<std::size_t> ReadBlockStart(const TDatabase& database, const RecordPlace& place,
                                          ByteSpan start);

/// ReadBlockStart for the check alone. A record that was never written passes.
[[nodiscard]] bool CheckBlockHeader(const TDatabase& database, const RecordPlace& place);

/// Those of a record's bytes from `offset` on that are stored rotated.
ByteSpan RotatedPart(Mapper mapper, std::size_t offset, ByteSpan bytes);

}  // namespace qv
