/*
 * Finds a record's block through its index entry and checks that the block agrees. LocateRecord
 * trusts the index entry alone; ReadBlockStart and CheckBlockHeader then compare it with the
 * header stored in the block, so a stale or misdirected entry shows up as Error::FileCorrupted.
 */
#include "storage/storfmgr/RecordPlace.h"

#include "storage/Error.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

bool Matches(const StoreBlockHeader& header, const RecordPlace& place)
{
    // An entry's unit is 1 whatever its header says. For other records a unit of 0 is ruled out
    // before BlockSizeFor is called with it.
    const std::uint8_t unit = place.mapper == Mapper::Entry ? 1 : header.unit;
    return MapperOfType(header.Type()) == place.mapper && header.Record() == place.record && unit != 0 &&
           BlockSizeFor(header.dataLength, unit) == place.index.blockSize;
}

}  // namespace

Store RecordPlace::InStore() const
{
    if (mapper == Mapper::Word)
        return Store::Word;
    if (mapper == Mapper::WordList)
        return Store::WordList;
    return mapper == Mapper::Entry && index.IsQueued() ? Store::Queue : Store::Main;
}

std::optional<RecordPlace> LocateRecord(const TDatabase& database, Mapper mapper, RecordId record)
{
    const auto index = ReadIndexEntry(database, mapper, record);
    if (!index)
        return std::nullopt;
    if (index->IsDeleted())
        return Fail(Error::RecordDeleted);

    const RecordPlace place{mapper, record, *index};
    // A record that was allocated but not yet written has no block and passes.
    if (index->HasBlock() && (!index->Block().IsPossible() || place.Unit() == 0))
        return Fail(Error::FileCorrupted);
    return place;
}

std::optional<std::size_t> RecordLengthIn(ByteView block, const RecordPlace& place)
{
    const auto header = Decode<StoreBlockHeader>(block);
    if (!header || !Matches(*header, place))
        return std::nullopt;
    return header->dataLength;
}

std::optional<std::size_t> ReadBlockStart(const TDatabase& database, const RecordPlace& place, ByteSpan start)
{
    if (!gFileTable.ReadExactly(database.StoreFile(place.InStore()), place.index.Block().offset, start))
        return std::nullopt;
    if (const auto length = RecordLengthIn(start, place))
        return length;
    return Fail(Error::FileCorrupted);
}

bool CheckBlockHeader(const TDatabase& database, const RecordPlace& place)
{
    StoredImage<StoreBlockHeader> start;
    return !place.index.HasBlock() || ReadBlockStart(database, place, start).has_value();
}

ByteSpan RotatedPart(Mapper mapper, std::size_t offset, ByteSpan bytes)
{
    if (mapper == Mapper::WordList)
        return bytes;
    if (mapper != Mapper::Entry)
        return {};
    // The inner min keeps the unsigned subtraction from wrapping beyond the header. For 20 bytes
    // from offset 70, 6 still belong to the 76-byte header and the last 14 are returned; from
    // offset 100 it is all 20.
    const std::size_t headerLeft = kEntryHeaderSize - std::min(offset, kEntryHeaderSize);
    return bytes.subspan(std::min(headerLeft, bytes.size()));
}

}  // namespace qv
