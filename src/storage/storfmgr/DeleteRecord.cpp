/*
 * Deletes records by putting their index entries on the mapper's chain of free records and giving
 * their blocks, where they have one, back to the store. DeleteRecord takes one record of a given
 * mapper and also unlinks an entry that waits in the queue; DeleteWordLists takes many lists under
 * one header lock. Both write through an undo log, so a step that fails has the earlier writes
 * taken back.
 */
#include "storage/storfmgr/QueueChain.h"
#include "storage/storfmgr/RecordChange.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

// Puts the record at the front of the chain. If the head is 7, deleting record 12 stores 7 in
// entry 12 and makes 12 the head; deleting 5 next stores 12 in entry 5. The header changes in
// memory only, and the caller has to write it.
bool MarkAsDeleted(TFileUndo& undo, const TDatabase& database, const RecordPlace& place, MapperHeader& header)
{
    const auto deleted = MapperIndexEntry::Deleted(std::exchange(header.freeChainHead, place.record));
    ++header.freeCount;
    return WriteIndexEntry(undo, database, place.mapper, place.record, deleted);
}

bool PutOnFreeChain(const TDatabase& database, TRecordChange& change)
{
    return MarkAsDeleted(change.Undo(), database, change.Place(), change.OwnMapper().Header()) &&
           change.OwnMapper().WriteHeader(change.Undo());
}

bool LeaveQueue(const TDatabase& database, TRecordChange& change, TStoreSpace& store)
{
    // Only an entry whose block lies in the queue store is part of the chain.
    if (change.Place().InStore() != Store::Queue)
        return true;
    const auto leaving = TQueueChange::UnlinkQueuedEntry(database, store.Header(), change.Place());
    return leaving && leaving->Write(change.Undo(), store);
}

// A crash between the flush and ListFreeBlocks at worst leaves room that is neither used nor
// listed. The other order could list a block that an index entry still names, and a later record
// would overwrite it.
bool DeleteWithBlock(const TDatabase& database, TRecordChange& change)
{
    auto store = TStoreSpace::Read(database.StoreFile(change.Place().InStore()));

    // The block is listed as free only when nothing points at it any more.
    return store && store->FreeStoreBlock(change.Place().index.Block()) &&
           LeaveQueue(database, change, *store) && PutOnFreeChain(database, change) &&
           change.Undo().Flush() && store->ListFreeBlocks(change.Undo());
}

bool Delete(TDatabase& database, Mapper mapper, RecordId record)
{
    // The miscellaneous records up to and including kLastPermanent are refused before any lock is
    // taken.
    if (mapper == Mapper::Misc && record <= misc::kLastPermanent)
        return Fail(Error::InternalCorruption);

    TRecordChange change(database, mapper, record, TRecordChange::Reach::FreeLists);
    if (!change)
        return false;
    return (change.Place().index.HasBlock() ? DeleteWithBlock(database, change)
                                            : PutOnFreeChain(database, change)) &&
           change.Keep();
}

bool DeleteLists(TDatabase& database, std::span<const RecordId> lists)
{
    TMapperHeaderLock lock(database, Mapper::WordList);
    auto store = lock ? TStoreSpace::Read(database.StoreFile(Store::WordList)) : std::nullopt;
    if (!store)
        return false;

    TFileUndo undo;
    // The chain head and the free count add up in the locked header, which is written once after
    // the loop. One list that cannot be located or checked fails the whole batch, and the entries
    // already marked are restored.
    for (const RecordId list : lists) {
        const auto place = LocateRecord(database, Mapper::WordList, list);
        if (!place || !CheckBlockHeader(database, *place) ||
            (place->index.HasBlock() && !store->FreeStoreBlock(place->index.Block())) ||
            !MarkAsDeleted(undo, database, *place, lock.Header()))
            return false;
    }
    return lock.WriteHeader(undo) && undo.Flush() && store->ListFreeBlocks(undo) && lock.Keep(undo);
}

}  // namespace

bool DeleteWordLists(TDatabase& database, std::span<const RecordId> lists)
{
    // An empty batch succeeds without touching a lock or a file.
    return lists.empty() || DeleteLists(database, lists) || ReportEngineFailure(EngineOperation::Delete);
}

bool DeleteRecord(TDatabase& database, Mapper mapper, RecordId record)
{
    if (Delete(database, mapper, record))
        return true;
    // Comes before the report, so that a caller who gets false has no modify lock left to end.
    EndModifyLock(database, mapper, record);
    return ReportEngineFailure(EngineOperation::Delete);
}

}  // namespace qv
