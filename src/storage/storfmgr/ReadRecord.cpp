/*
 * Reads records, whole or in part, through one common path. ReadLocked checks the number, takes
 * the lock, locates the record and passes its place to a small function that differs for each kind
 * of read. That function has a TRecordStart fetch the block header and the wanted bytes together,
 * then copies out the bytes with their rotation undone. Locks for writing or modifying stay with
 * the caller after a success; a read lock ends with the call.
 */
#include "storage/Error.h"
#include "storage/Rotation.h"
#include "storage/storfmgr/RecordPlace.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

// No block is this large, since the value marks a deleted record. It therefore serves both as the
// buffer's size and as a request for everything.
constexpr std::size_t kWholeBlock = MapperIndexEntry::kDeleted;

/// The start of a record, fetched together with its block header in one read.
class TRecordStart {
public:
    /// Fetches the first `wanted` bytes, or all that the record has.
    [[nodiscard]] bool Read(const TDatabase& database, const RecordPlace& place, std::size_t wanted)
    {
        mapper_ = place.mapper;
        // Success with length 0 and no data: a record without a block reads as empty.
        if (!place.index.HasBlock())
            return true;

        const std::size_t room = place.index.blockSize - StoreBlockHeader::kStoredSize;
        // Capped by the block's room, so that a large `wanted` neither overruns the buffer nor
        // reads into the next block.
        const ByteSpan start = ByteSpan(block_).first(StoreBlockHeader::kStoredSize + std::min(wanted, room));
        const auto length = ReadBlockStart(database, place, start);
        if (!length)
            return false;
        if (place.mapper == Mapper::Entry && place.index.FixedPartLength() > *length)
            return Fail(Error::FileCorrupted);
        recordLength_ = *length;
        // The block may be larger than its record. With 300 bytes stored, asking for 500 yields
        // 300; asking for 100 yields 100, while RecordLength still says 300.
        data_ = start.subspan(StoreBlockHeader::kStoredSize, std::min(wanted, *length));
        return true;
    }

    std::size_t RecordLength() const { return recordLength_; }

    /// What was fetched from the offset on, no longer rotated. Once only.
    ByteView Take(std::size_t offset = 0)
    {
        const ByteSpan part = data_.subspan(std::min(offset, data_.size()));
        // Works in place, so a second call would rotate the same bytes again. The offset is passed
        // on because not every part of a record is rotated.
        RotateBytesLeft(RotatedPart(mapper_, offset, part));
        return part;
    }

private:
    Mapper mapper_ = Mapper::Entry;
    std::size_t recordLength_ = 0;
    ByteSpan data_;
    std::array<std::uint8_t, kWholeBlock> block_;  // left as it is: clearing it would cost more than the read
};

/// Calls `read` with the record's place and an empty TRecordStart, under the lock.
template <class T>
std::optional<T> ReadLocked(TDatabase& database, Mapper mapper, RecordId record, LockType type, auto read)
{
    // Comes first because it may refresh the header in memory, which lets a number just allocated
    // elsewhere pass.
    if (!CheckRecordNumber(database, mapper, record))
        return std::nullopt;
    std::optional<TRecordLock> lock;
    if (type != LockType::None && !lock.emplace(database, mapper, record, type))
        return std::nullopt;

    // Located only once the lock is held, as the record could otherwise be moved between the two
    // steps. With LockType::None there is no such protection.
    const auto place = LocateRecord(database, mapper, record);
    if (!place)
        return std::nullopt;
    if (mapper == Mapper::Entry && place->index.FixedPartLength() <= kEntryHeaderSize)
        return Fail(Error::FileCorrupted);

    // The buffer ends with this call, so `read` must return copies and no views into it.
    TRecordStart start;
    std::optional<T> result = read(*place, start);
    // Without Keep the lock is released on return, so a failed read leaves none behind.
    if (result && lock && type != LockType::Read)
        lock->Keep();
    return result;
}

Bytes Copy(ByteView bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::size_t CopyInto(ByteSpan buffer, ByteView bytes)
{
    std::ranges::copy(bytes, buffer.begin());
    return bytes.size();
}

std::size_t LengthOfExtent(const MapperIndexEntry& index, EntryExtent extent)
{
    switch (extent) {
    case EntryExtent::Header:
        return kEntryHeaderSize;
    case EntryExtent::FixedPart:
        return index.FixedPartLength();
    case EntryExtent::FirstLine:
        // The room is in whole block steps and can reach into the second line, hence the cut
        // afterwards.
        return index.FixedPartLength() + index.FirstLineRoom();
    case EntryExtent::Whole:
        break;
    }
    return kWholeBlock;
}

void CutAfterFirstLine(StoredEntry& entry)
{
    // The explicit length keeps the zero byte in the set. With a fixed part of 80 and the text
    // "ab\ncd", the end is at 2 and 82 bytes remain; the line end itself goes too. Without a line
    // end nothing is cut.
    constexpr std::string_view kLineEnds("\n\0", 2);
    if (const std::size_t end = AsText(entry.Text()).find_first_of(kLineEnds); end != std::string_view::npos)
        entry.bytes.resize(entry.fixedLength + end);
}

}  // namespace

std::optional<Bytes> ReadRecord(TDatabase& database, Mapper mapper, RecordId record, LockType lock)
{
    const auto read = [&](const RecordPlace& place, TRecordStart& start) -> std::optional<Bytes> {
        if (!start.Read(database, place, kWholeBlock))
            return std::nullopt;
        return Copy(start.Take());
    };
    return ReadLocked<Bytes>(database, mapper, record, lock, read);
}

std::optional<std::size_t> ReadRecord(TDatabase& database, Mapper mapper, RecordId record, ByteSpan buffer,
                                      LockType lock)
{
    const auto read = [&](const RecordPlace& place, TRecordStart& start) -> std::optional<std::size_t> {
        if (!start.Read(database, place, buffer.size()))
            return std::nullopt;
        // A longer record is refused before anything is copied. A shorter one fills only the front
        // of the buffer, and the result tells how much.
        if (start.RecordLength() > buffer.size())
            return Fail(Error::FileCorrupted);
        return CopyInto(buffer, start.Take());
    };
    return ReadLocked<std::size_t>(database, mapper, record, lock, read);
}

std::optional<std::size_t> ReadRecordPart(TDatabase& database, Mapper mapper, RecordId record,
                                          std::size_t offset, ByteSpan buffer, LockType lock)
{
    const auto read = [&](const RecordPlace& place, TRecordStart& start) -> std::optional<std::size_t> {
        if (place.index.HasBlock() && offset > place.index.blockSize)
            return Fail(Error::InternalCorruption);
        // Fetches from the record's start. Offset 100 with a buffer of 50 asks for 150 bytes; a
        // record of 120 then yields 20, and one of 90 yields 0.
        if (!start.Read(database, place, offset + buffer.size()))
            return std::nullopt;
        return CopyInto(buffer, start.Take(offset));
    };
    return ReadLocked<std::size_t>(database, mapper, record, lock, read);
}

bool IsRecordUnwritten(const TDatabase& database, Mapper mapper, RecordId record)
{
    const auto place = LocateRecord(database, mapper, record);
    // False also when the record cannot be located, so false does not prove that it was written.
    return place && !place->index.HasBlock();
}

std::optional<std::size_t> ReadRecordLength(TDatabase& database, Mapper mapper, RecordId record,
                                            LockType lock)
{
    const auto read = [&](const RecordPlace& place, TRecordStart& start) -> std::optional<std::size_t> {
        // Asking for 0 bytes fetches the block header alone, which is enough for the length.
        if (!start.Read(database, place, 0))
            return std::nullopt;
        return start.RecordLength();
    };
    return ReadLocked<std::size_t>(database, mapper, record, lock, read);
}

std::optional<StoredEntry> ReadEntryRecord(TDatabase& database, RecordId record, EntryExtent extent,
                                           LockType lock)
{
    const auto read = [&](const RecordPlace& place, TRecordStart& start) -> std::optional<StoredEntry> {
        if (!place.index.HasBlock())
            return Fail(Error::FileCorrupted);
        const std::size_t wanted = LengthOfExtent(place.index, extent);
        if (!start.Read(database, place, wanted))
            return std::nullopt;
        // For EntryExtent::Header the minimum is the header size, so fixedLength never exceeds the
        // bytes that were fetched.
        StoredEntry entry{Copy(start.Take()), std::min(wanted, place.index.FixedPartLength())};
        if (extent == EntryExtent::FirstLine)
            CutAfterFirstLine(entry);
        return entry;
    };
    return ReadLocked<StoredEntry>(database, Mapper::Entry, record, lock, read);
}

}  // namespace qv
