/*
 * Finds the entries that lie in the queue store and prepares changes to the chain that links them.
 * The chain is treated as a ring in which number 0 stands for the store header, so the ends need
 * no special cases. A TQueueChange first reads and checks the neighbours and alters copies of
 * their links; Write then logs these copies and the new ends. The caller must still keep the undo
 * log.
 */
#include "storage/storfmgr/QueueChain.h"

#include "storage/Error.h"
#include "storage/storfmgr/ReadStored.h"

namespace qv {

namespace {

std::optional<RecordPlace> LocateQueuedEntry(const TDatabase& database, RecordId record)
{
    const auto place = LocateRecord(database, Mapper::Entry, record);
    // A failed read keeps its own error. Any other failure means that a link led to a number that
    // is no usable entry, which is corruption.
    if (!place && ErrorCode == Error::ReadFailed)
        return std::nullopt;
    if (!place || !place->index.HasBlock() || !place->index.IsQueued())
        return Fail(Error::FileCorrupted);
    return CheckBlockHeader(database, *place) ? place : std::nullopt;
}

}  // namespace

std::optional<std::vector<RecordPlace>> LocateQueuedEntries(const TDatabase& database, RecordId first,
                                                            RecordId last)
{
    constexpr RecordId kIndexEntriesPerRead = 8191;
    std::vector<RecordPlace> queued;
    // From 1 to 10000 this takes two reads, of 8191 and 1809 index entries. The inner loop
    // advances `record`. An empty range gives an empty list.
    for (RecordId record = first; record <= last;) {
        const auto count = static_cast<std::size_t>(std::min(kIndexEntriesPerRead, last - record + 1));
        Bytes chunk(count * MapperIndexEntry::kStoredSize);
        if (!gFileTable.ReadExactly(database.Descriptor(Mapper::Entry).file, IndexEntryOffset(record), chunk))
            return std::nullopt;
        for (TByteReader read(chunk); !read.Rest().empty(); ++record) {
            MapperIndexEntry index;
            read(index);
            if (index.IsQueued())
                queued.push_back({Mapper::Entry, record, index});
        }
    }
    return queued;
}

std::optional<QueueLinks> ReadQueueLinks(const TDatabase& database, const RecordPlace& entry)
{
    return ReadStored<QueueLinks>(database.StoreFile(Store::Queue), entry.index.Block().DataOffset());
}

TQueueChange::TQueueChange(const TDatabase& database, const stStoreHead& queue)
    : database_(&database), ends_{.next = queue.queueFirst, .previous = queue.queueLast}
{
}

std::optional<TQueueChange> TQueueChange::LinkQueuedEntry(const TDatabase& database, const stStoreHead& queue,
                                                          RecordId record)
{
    // Adding 9 behind a tail of 8 turns the 0 in 8's next into 9, and the header's last from 8
    // into 9. In an empty queue the tail is 0, and both calls change the header.
    TQueueChange change(database, queue);
    const ShortId self = static_cast<ShortId>(record);
    const ShortId tail = queue.queueLast;
    change.own_.previous = tail;
    if (!change.Relink(tail, &QueueLinks::next, 0, self) ||
        !change.Relink(0, &QueueLinks::previous, tail, self))
        return std::nullopt;
    return change;
}

std::optional<TQueueChange>
TQueueChange::UnlinkQueuedEntry(const TDatabase& database, const stStoreHead& queue, const RecordPlace& entry)
{
    const auto links = ReadQueueLinks(database, entry);
    if (!links)
        return std::nullopt;
    const auto [next, previous] = *links;
    // Two sides can share only the header. The same entry on both would also be copied twice, each
    // copy with just one of the changes.
    if (next != 0 && next == previous)
        return Fail(Error::FileCorrupted);

    // Taking 7 out of 5, 7, 9 makes 5 lead on to 9 and 9 back to 5. For a sole entry both links
    // are 0, and both ends become 0.
    TQueueChange change(database, queue);
    const ShortId self = static_cast<ShortId>(entry.record);
    if (!change.Relink(previous, &QueueLinks::next, self, next) ||
        !change.Relink(next, &QueueLinks::previous, self, previous))
        return std::nullopt;
    return change;
}

bool TQueueChange::Write(TFileUndo& undo, TStoreSpace& queue) const
{
    for (const auto& [offset, links] : neighbours_)
        if (!undo.Write(database_->StoreFile(Store::Queue), offset, Encode(links)))
            return false;
    return queue.WriteQueueEnds(undo, ends_.next, ends_.previous);
}

bool TQueueChange::Relink(ShortId neighbour, ShortId QueueLinks::*link, ShortId expected, ShortId replacement)
{
    QueueLinks* links = &ends_;
    if (neighbour != 0) {
        const auto place = LocateQueuedEntry(*database_, neighbour);
        const auto stored = place ? ReadQueueLinks(*database_, *place) : std::nullopt;
        if (!stored)
            return false;
        neighbours_.push_back({place->index.Block().DataOffset(), *stored});
        links = &neighbours_.back().links;
    }
    // The link is replaced even on a mismatch, which is harmless because both callers then drop
    // the whole change.
    if (std::exchange(links->*link, replacement) != expected)
        return Fail(Error::FileCorrupted);
    return true;
}

}  // namespace qv
