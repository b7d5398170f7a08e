#include "storage/Rotation.h"
#include "storage/storfmgr/RecordChange.h"
#include "storage/storfmgr/RecordMove.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

constexpr std::size_t kMaxFirstLineLength = 512;

/// As much of an entry's header as the engine has to understand.
struct EntryHeaderStart {
    static constexpr std::size_t kStoredSize = 24;

    QueueLinks links;
    std::uint16_t textSize = 0;
    std::array<std::uint8_t, 10> identity{};
    RecordId oldWordList = 0;
    RecordId newWordList = 0;

    void Fields(auto& io) { io(links, textSize, identity, oldWordList, newWordList); }
};

/// The new contents of a record, laid out as its block.
class TNewBlock {
public:
    TNewBlock(const RecordPlace& place, RecordTypeCode type, ByteView first, ByteView second = {})
    {
        const bool flagged = place.mapper != Mapper::Entry && place.index.flag != 0;
        const StoreBlockHeader header{
            .dataLength = static_cast<std::uint16_t>(first.size() + second.size()),
            .flaggedType =
                static_cast<std::uint16_t>(static_cast<unsigned>(type) | (flagged ? kBlockFlag : 0U)),
            .recordLow = static_cast<std::uint16_t>(place.record),
            .recordHigh = static_cast<std::uint8_t>(place.record >> 16),
            .unit = place.Unit(),
        };
        size_ = BlockSizeFor(header.dataLength, header.unit);
        bytes_.reserve(size_);
        TByteWriter{bytes_}(header, first, second);
        RotateBytesRight(RotatedPart(place.mapper, 0, Data()));
    }

    std::uint32_t Size() const { return size_; }
    ByteView Stored() const { return bytes_; }
    void SetQueueLinks(QueueLinks links) { std::ranges::copy(Encode(links), Data().begin()); }

private:
    ByteSpan Data() { return ByteSpan(bytes_).subspan(StoreBlockHeader::kStoredSize); }

    Bytes bytes_;
    std::uint32_t size_;
};

bool CheckLength(std::size_t length)
{
    if (length == 0)
        return Fail(Error::InternalCorruption);
    if (length > kMaxRecordLength)
        return Fail(Error::RecordTooBig);
    return true;
}

bool RewriteInPlace(TDatabase& database, TRecordChange& change, const RecordPlace& to, const TNewBlock& block)
{
    return change.Undo().Write(database.StoreFile(to.InStore()), to.index.Block().offset, block.Stored()) &&
           (to.index == change.Place().index ||
            WriteIndexEntry(change.Undo(), database, to.mapper, to.record, to.index));
}

bool Move(TDatabase& database, TRecordChange& change, const RecordPlace& to, TNewBlock& block)
{
    TRecordMove move(database, change.Place(), to);
    if (!move.Plan())
        return false;
    if (const auto links = move.NewQueueLinks())
        block.SetQueueLinks(*links);
    return move.Write(change.Undo(), block.Stored());
}

/// `to` is the record's place with the changes that the caller wants in its index entry.
bool StoreRecord(TDatabase& database, TRecordChange& change, RecordPlace to, TNewBlock& block)
{
    if (block.Size() >= MapperIndexEntry::kDeleted)
        return Fail(Error::RecordTooBig);
    to.index.blockSize = static_cast<std::uint16_t>(block.Size());

    const RecordPlace& from = change.Place();
    const bool stays = to.index.blockSize == from.index.blockSize && to.InStore() == from.InStore();
    return (stays ? RewriteInPlace(database, change, to, block) : Move(database, change, to, block)) &&
           change.Keep();
}

bool ReplaceRecord(TDatabase& database, Mapper mapper, RecordId record, RecordTypeCode type, ByteView data)
{
    if (mapper == Mapper::Entry)
        return Fail(Error::InternalCorruption);
    if (!CheckLength(data.size()))
        return false;

    TRecordChange change(database, mapper, record, TRecordChange::Reach::FreeLists);
    if (!change)
        return false;
    if (change.Place().Unit() == 0)
        return Fail(Error::FileCorrupted);
    TNewBlock block(change.Place(), type, data);
    return StoreRecord(database, change, change.Place(), block);
}

std::optional<EntryHeaderStart> CheckEntry(ByteView fixedPart, ByteView text)
{
    if (fixedPart.size() <= kEntryHeaderSize)
        return Fail(Error::FileCorrupted);
    if (fixedPart.size() > kMaxFixedPartLength || fixedPart.size() + text.size() > kMaxRecordLength)
        return Fail(Error::RecordTooBig);
    const auto header = Decode<EntryHeaderStart>(fixedPart);
    if (header->textSize != text.size())
        return Fail(Error::InternalCorruption);
    return header;
}

RecordPlace NewPlaceOfEntry(RecordPlace place, const EntryHeaderStart& header, ByteView fixedPart,
                            ByteView text)
{
    const std::string_view start = AsText(text).substr(0, kMaxFirstLineLength);
    place.index.SetEntryLengths(fixedPart.size(), std::min(start.find('\n'), start.size()));

    const bool queued = header.oldWordList != 0 || header.newWordList != 0;
    place.index.storeOffset = place.index.Block().offset | (queued ? MapperIndexEntry::kQueued : 0);
    return place;
}

bool ReplaceEntry(TDatabase& database, RecordId record, ByteView fixedPart, ByteView text)
{
    const auto header = CheckEntry(fixedPart, text);
    if (!header)
        return false;

    TRecordChange change(database, Mapper::Entry, record, TRecordChange::Reach::FreeLists);
    if (!change)
        return false;
    const RecordPlace& from = change.Place();
    // The word index cannot hold words of an entry that has never been stored.
    if (!from.index.HasBlock() && header->oldWordList != 0)
        return Fail(Error::Internal);

    const RecordPlace to = NewPlaceOfEntry(from, *header, fixedPart, text);
    const bool staysQueued = from.index.HasBlock() && from.index.IsQueued() && to.index.IsQueued();
    const auto links = staysQueued ? ReadQueueLinks(database, from) : QueueLinks{};
    if (!links)
        return false;
    TNewBlock block(to, RecordTypeCode::Entry, fixedPart, text);
    block.SetQueueLinks(*links);
    return StoreRecord(database, change, to, block);
}

bool OverwritePart(TDatabase& database, Mapper mapper, RecordId record, std::size_t offset, ByteView data)
{
    if (mapper == Mapper::Entry && offset < QueueLinks::kStoredSize)
        return Fail(Error::InternalCorruption);
    if (!CheckLength(data.size()))
        return false;

    TRecordChange change(database, mapper, record, TRecordChange::Reach::OwnBlock);
    if (!change)
        return false;
    const StoreBlock block = change.Place().index.Block();
    if (offset > block.size || StoreBlockHeader::kStoredSize + offset + data.size() > block.size)
        return Fail(Error::RecordTooBig);

    Bytes stored(data.begin(), data.end());
    RotateBytesRight(RotatedPart(mapper, offset, stored));
    return change.Undo().Write(database.StoreFile(change.Place().InStore()),
                               block.DataOffset() + static_cast<std::int64_t>(offset), stored) &&
           change.Keep();
}

bool OverwriteEntryHeader(TDatabase& database, RecordId record, ByteView header)
{
    if (header.size() != kEntryHeaderSize)
        return Fail(Error::InternalCorruption);
    return OverwritePart(database, Mapper::Entry, record, QueueLinks::kStoredSize,
                         header.subspan(QueueLinks::kStoredSize));
}

/// Runs `write` on the mapper of the type, and sees to what every failed write owes its caller and the user.
bool RunWrite(TDatabase& database, RecordId record, RecordTypeCode type, EngineOperation operation,
              auto write)
{
    const auto mapper = MapperOfType(type);
    if (mapper && write(*mapper))
        return true;
    if (mapper)
        EndModifyLock(database, *mapper, record);
    else
        ErrorCode = Error::InternalCorruption;
    return ReportEngineFailure(operation);
}

}  // namespace

bool WriteRecord(TDatabase& database, RecordId record, RecordTypeCode type, ByteView data)
{
    return RunWrite(database, record, type, EngineOperation::Write,
                    [&](Mapper mapper) { return ReplaceRecord(database, mapper, record, type, data); });
}

bool WriteRecordPart(TDatabase& database, RecordId record, RecordTypeCode type, std::size_t offset,
                     ByteView data)
{
    return RunWrite(database, record, type, EngineOperation::WritePart,
                    [&](Mapper mapper) { return OverwritePart(database, mapper, record, offset, data); });
}

bool WriteEntryRecord(TDatabase& database, RecordId record, ByteView fixedPart, ByteView text)
{
    return RunWrite(database, record, RecordTypeCode::Entry, EngineOperation::WriteEntry,
                    [&](Mapper) { return ReplaceEntry(database, record, fixedPart, text); });
}

bool WriteEntryHeader(TDatabase& database, RecordId record, ByteView header)
{
    return RunWrite(database, record, RecordTypeCode::Entry, EngineOperation::WriteEntryHeader,
                    [&](Mapper) { return OverwriteEntryHeader(database, record, header); });
}

}  // namespace qv
