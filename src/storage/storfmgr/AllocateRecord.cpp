/*
 * Finds a number for a new record and prepares its index entry. Allocate picks the mapper and the
 * blank entry, and TAllocation then works under the lock on that mapper's header: deleted numbers
 * are reused first, otherwise new entries are added, singly or in batches. File changes go through
 * undo_, and a number is handed out only when lock_.Keep accepts them. A failure is reported after
 * the TAllocation, and its lock with it, is gone.
 */
#include "storage/Messages.h"
#include "storage/storfmgr/RecordChange.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

/// A batch has as many numbers as this many bytes have steps of the unit; for entries a step counts as one
/// byte.
constexpr RecordId kBatchBytes = 1024;

MapperIndexEntry BlankEntry(Mapper mapper, const Allocation& allocation)
{
    if (mapper == Mapper::Entry)
        return {};
    // A flagged record has unit 1, whatever unit the caller asked for.
    return allocation.flagged ? MapperIndexEntry{.flag = 1, .unit = 1}
                              : MapperIndexEntry{.unit = allocation.unit};
}

// Made for a single Run. The header is changed in memory first and written once the number has
// been found.
class TAllocation {
public:
    TAllocation(TDatabase& database, Mapper mapper, const MapperIndexEntry& blank)
        : database_(database), mapper_(mapper), blank_(blank), lock_(database, mapper),
          header_(lock_.Header())
    {
    }

    // The lock must be tested before the header is looked at. A number dropped from the chain here
    // needs no write of its own, since either way of finding a number writes the header.
    std::optional<RecordId> Run()
    {
        // Earlier versions handed out one entry number too many. Once deleted, it must not block the chain.
        if (!lock_ || (IsBeyondEntryBitmaps(header_.freeChainHead) && !TakeFromFreeChain()))
            return std::nullopt;

        const auto record = header_.freeChainHead != 0 ? ReuseDeleted() : TakeNew();
        return record && lock_.Keep(undo_) ? record : std::nullopt;
    }

private:
    bool IsBeyondEntryBitmaps(RecordId record) const
    {
        return mapper_ == Mapper::Entry && record > kMaxEntryId;
    }

    std::optional<RecordId> ReuseDeleted()
    {
        // The header goes first: a crash then loses one number, and not the whole chain.
        const auto record = TakeFromFreeChain();
        return record && lock_.WriteHeader(undo_) &&
                       WriteIndexEntry(undo_, database_, mapper_, *record, blank_)
                   ? record
                   : std::nullopt;
    }

    std::optional<RecordId> TakeFromFreeChain()
    {
        const RecordId record = header_.freeChainHead;
        const auto entry = ReadIndexEntry(database_, mapper_, record);
        if (!entry)
            return std::nullopt;
        // In a deleted entry storeOffset holds the next number of the chain, and 0 ends it. It has
        // to be read before ReuseDeleted overwrites the entry with a blank one.
        const auto next = static_cast<RecordId>(entry->storeOffset);
        // The header is still unchanged here, so a broken link is refused before it can become the
        // new head.
        if (!entry->IsDeleted() || next < 0 || next > header_.entryCount || next == record)
            return Fail(Error::FileCorrupted);
        header_.freeChainHead = next;
        --header_.freeCount;
        return record;
    }

    std::optional<RecordId> TakeNew()
    {
        const auto record = header_.preallocMode != 0 ? TakeFromBatch() : AddIndexEntries(1);
        // Comes before the header is written. RecordNotFound makes ReportAllocationFailure show
        // the message for a full database.
        if (record && IsBeyondEntryBitmaps(*record))
            return Fail(Error::RecordNotFound);
        return record && lock_.WriteHeader(undo_) ? record : std::nullopt;
    }

    // A number that is in use, whatever the header says, is passed over.
    std::optional<RecordId> TakeFromBatch()
    {
        // Goes on into a new batch when the current one is used up, and ends without a number when
        // an entry cannot be read or no batch can be added.
        while (header_.preallocLeft != 0 || StartBatch()) {
            const RecordId record = header_.nextPrealloc;
            const auto entry = ReadIndexEntry(database_, mapper_, record);
            if (!entry)
                break;
            // Counted off before the test, so that a number in use is not tried again.
            ++header_.nextPrealloc;
            --header_.preallocLeft;
            if (entry->blockSize == 0)
                return record;
        }
        return std::nullopt;
    }

    bool StartBatch()
    {
        const RecordId step = mapper_ == Mapper::Entry ? 1 : RecordId{kBlockStep} * blank_.unit;
        // A step of 64 bytes gives 16 numbers. One of 2048 gives 0, which is raised to 1 so that
        // the batch is not empty.
        const auto first = AddIndexEntries(std::max(kBatchBytes / step, 1));
        if (!first)
            return false;
        header_.nextPrealloc = *first;
        // Worked out from the header, because the limit can make the batch smaller than asked for:
        // from 101 to an entryCount of 110, 10 are left.
        header_.preallocLeft = static_cast<std::uint16_t>(header_.entryCount - *first + 1);
        return true;
    }

    /// Adds as many of them as the limit allows, and gives the first number.
    std::optional<RecordId> AddIndexEntries(RecordId wanted)
    {
        // With a limit of 1000 and 998 entries, a wish for 16 gives 2. At the limit nothing is
        // left, and the call fails.
        const RecordId count = std::min(wanted, header_.recordLimit - header_.entryCount);
        if (count <= 0)
            return Fail(Error::RecordNotFound);

        Bytes entries;
        TByteWriter{entries}(std::vector(static_cast<std::size_t>(count), blank_));
        // Numbers start at 1, so the first new one is one more than the count. The count grows
        // only after the entries have been written.
        const RecordId first = header_.entryCount + 1;
        if (!WriteAtEnd(IndexEntryOffset(first), entries))
            return std::nullopt;
        header_.entryCount += count;
        return first;
    }

    // The file can be longer than the header says, after a crash between a batch and its header.
    bool WriteAtEnd(std::int64_t offset, ByteView entries)
    {
        const FileHandle file = database_.Descriptor(mapper_).file;
        const auto size = gFileTable.Size(file);
        // A file that ends before the offset lacks entries that the header counts, and writing
        // there would leave a gap.
        if (!size || *size < offset)
            return Fail(Error::ReadFailed);
        const std::int64_t end = offset + std::ssize(entries);
        // Grows only by what is missing: for entries from 800 to 960 in a file of 880 bytes, it
        // grows to 960 and the write replaces the leftover 80.
        return (*size >= end || undo_.Grow(file, *size, end)) && undo_.Write(file, offset, entries);
    }

    TDatabase& database_;
    const Mapper mapper_;
    const MapperIndexEntry blank_;
    // Must stay ahead of header_, which is bound to this lock's header during construction. undo_
    // comes last and is therefore destroyed while the lock still exists.
    TMapperHeaderLock lock_;
    MapperHeader& header_;
    TFileUndo undo_;
};

std::optional<RecordId> Allocate(TDatabase& database, RecordTypeCode type, const Allocation& allocation)
{
    const auto mapper = MapperOfType(type);
    if (!mapper)
        return Fail(Error::InternalCorruption);
    const MapperIndexEntry blank = BlankEntry(*mapper, allocation);
    // A unit of 0 would also make StartBatch divide by zero.
    if (*mapper != Mapper::Entry && blank.unit == 0)
        return Fail(Error::InternalCorruption);
    return TAllocation(database, *mapper, blank).Run();
}

void ReportAllocationFailure()
{
    const TKeepError cause;
    // In this file RecordNotFound means that the limit on numbers has been reached. Running out of
    // memory and failures to lock or unlock get no message here.
    if (ErrorCode == Error::RecordNotFound)
        ShowMessageRes(StringId::MaximumEntries, Severity::Warning);
    else if (ErrorCode != Error::OutOfMemory && ErrorCode != Error::LockFailed &&
             ErrorCode != Error::UnlockFailed)
        ReportEngineFailure(EngineOperation::Allocate);
}

}  // namespace

std::optional<RecordId> AllocateRecord(TDatabase& database, RecordTypeCode type, Allocation allocation)
{
    const auto record = Allocate(database, type, allocation);
    if (!record && allocation.report)
        ReportAllocationFailure();
    return record;
}

}  // namespace qv
